-- The member database as shipped. Column order is part of the format:
-- some readers address columns by position.
-- Text compares without letter case; days are 'YYYY-MM-DD', date-times
-- 'YYYY-MM-DD HH:MM:SS', NULL is the zero date.

CREATE TABLE huiyuanxinxi (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  助记码 TEXT COLLATE NOCASE,
  卡类型 TEXT COLLATE NOCASE,
  卡号 TEXT COLLATE NOCASE,
  姓名 TEXT COLLATE NOCASE,
  性别 TEXT COLLATE NOCASE,
  生日 TEXT COLLATE NOCASE,
  开卡时间 TEXT,
  到期时间 TEXT,
  联系方式 TEXT COLLATE NOCASE,
  联系地址 TEXT COLLATE NOCASE,
  存储金额 REAL NOT NULL DEFAULT 0,
  次数 REAL NOT NULL DEFAULT 0,
  积分 REAL NOT NULL DEFAULT 0,
  用户密码 TEXT COLLATE NOCASE,
  备注 TEXT COLLATE NOCASE,
  证件号码 TEXT COLLATE NOCASE,
  最后一次消费时间 TEXT
);
CREATE UNIQUE INDEX huiyuanxinxi_卡号 ON huiyuanxinxi (卡号);
CREATE INDEX huiyuanxinxi_助记码 ON huiyuanxinxi (助记码);
CREATE INDEX huiyuanxinxi_联系方式 ON huiyuanxinxi (联系方式);
CREATE INDEX huiyuanxinxi_证件号码 ON huiyuanxinxi (证件号码);
-- huiyuanheji, one row with the members' points, uses and stored money added
-- up in hundredths, and the triggers on huiyuanxinxi that keep it, are made
-- by the program (services/membertotals.cpp): the shipped database gets them
-- after this file, and an older database when it is opened.

CREATE TABLE guashihuiyuan (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  挂失卡号 TEXT COLLATE NOCASE,
  挂失时间 TEXT
);
CREATE INDEX guashihuiyuan_挂失卡号 ON guashihuiyuan (挂失卡号);

-- 入账积分 and 入账赠送积分 hold the points a consumption put on the card,
-- so that its undo takes back exactly those.
CREATE TABLE xiaofeijilu (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  消费卡号 TEXT COLLATE NOCASE,
  消费姓名 TEXT COLLATE NOCASE,
  消费时间 TEXT,
  消费金额 REAL NOT NULL DEFAULT 0,
  消费次数 REAL NOT NULL DEFAULT 0,
  消费商品 TEXT COLLATE NOCASE,
  赠送积分 TEXT COLLATE NOCASE,
  入账积分 REAL NOT NULL DEFAULT 0,
  入账赠送积分 REAL NOT NULL DEFAULT 0
);
CREATE INDEX xiaofeijilu_消费卡号 ON xiaofeijilu (消费卡号);
CREATE INDEX xiaofeijilu_消费时间 ON xiaofeijilu (消费时间);

CREATE TABLE duihuanjilu (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  兑换卡号 TEXT COLLATE NOCASE,
  兑换姓名 TEXT COLLATE NOCASE,
  兑换时间 TEXT,
  兑换积分 REAL NOT NULL DEFAULT 0,
  兑换礼品 TEXT COLLATE NOCASE
);
CREATE INDEX duihuanjilu_兑换卡号 ON duihuanjilu (兑换卡号);
CREATE INDEX duihuanjilu_兑换时间 ON duihuanjilu (兑换时间);

CREATE TABLE chongzhijilu (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  充值卡号 TEXT COLLATE NOCASE,
  充值卡类型 TEXT COLLATE NOCASE,
  充值卡姓名 TEXT COLLATE NOCASE,
  充值金额 REAL NOT NULL DEFAULT 0,
  充值次数 REAL NOT NULL DEFAULT 0,
  充值时间 TEXT
);
CREATE INDEX chongzhijilu_充值卡号 ON chongzhijilu (充值卡号);
CREATE INDEX chongzhijilu_充值时间 ON chongzhijilu (充值时间);

CREATE TABLE caozuojilu (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  操作员 TEXT COLLATE NOCASE,
  操作时间 TEXT,
  操作事件信息 TEXT COLLATE NOCASE
);
CREATE INDEX caozuojilu_操作时间 ON caozuojilu (操作时间);

-- 密码 holds a salted hash; the database builder hashes the seed passwords.
CREATE TABLE yonghu (
  用户名 TEXT COLLATE NOCASE,
  密码 TEXT
);
CREATE UNIQUE INDEX yonghu_用户名 ON yonghu (用户名);

CREATE TABLE shangpinjilu (
  商品名称 TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX shangpinjilu_商品名称 ON shangpinjilu (商品名称);

CREATE TABLE lipinjilu (
  礼品名称 TEXT COLLATE NOCASE,
  礼品积分 REAL NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX lipinjilu_礼品名称 ON lipinjilu (礼品名称);

CREATE TABLE zhekou (
  会员折扣 REAL NOT NULL DEFAULT 0
);

-- One row per card type, written by the program from its card vocabulary
-- (services/cardtype.h, services/cardtypelist.cpp): the shipped database gets
-- them after this file, an older database the ones it lacks when it is
-- opened.
CREATE TABLE kaleixing (
  卡类型 TEXT COLLATE NOCASE
);

CREATE TABLE duanxinmoban (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  短信模板 TEXT COLLATE NOCASE
);

CREATE TABLE gonghuoshangjilu (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  供货商名称 TEXT COLLATE NOCASE,
  供货商助记码 TEXT COLLATE NOCASE,
  供货商电话 TEXT COLLATE NOCASE,
  供货商地址 TEXT COLLATE NOCASE,
  供应商品 TEXT COLLATE NOCASE,
  预存款 REAL NOT NULL DEFAULT 0,
  预存时间 TEXT,
  进货总金额 REAL NOT NULL DEFAULT 0,
  进货余款 REAL NOT NULL DEFAULT 0,
  进货欠款 REAL NOT NULL DEFAULT 0,
  业务员姓名 TEXT COLLATE NOCASE,
  业务员电话 TEXT COLLATE NOCASE,
  业务员手机 TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX gonghuoshangjilu_供货商名称 ON gonghuoshangjilu (供货商名称);
CREATE INDEX gonghuoshangjilu_供货商助记码 ON gonghuoshangjilu (供货商助记码);

CREATE TABLE jinhuojilu (
  供货商 TEXT COLLATE NOCASE,
  进货单据号 TEXT COLLATE NOCASE,
  进货商品 TEXT COLLATE NOCASE,
  进货金额 REAL NOT NULL DEFAULT 0,
  进货时间 TEXT
);
CREATE INDEX jinhuojilu_供货商 ON jinhuojilu (供货商);
CREATE INDEX jinhuojilu_进货时间 ON jinhuojilu (进货时间);

CREATE TABLE tuihuojilu (
  退货供货商 TEXT COLLATE NOCASE,
  退货金额 REAL NOT NULL DEFAULT 0,
  退货时间 TEXT,
  退货商品 TEXT COLLATE NOCASE
);
CREATE INDEX tuihuojilu_退货供货商 ON tuihuojilu (退货供货商);
CREATE INDEX tuihuojilu_退货时间 ON tuihuojilu (退货时间);

-- Seed rows, in this stored order.
INSERT INTO yonghu (用户名, 密码) VALUES ('超级管理员', '9317');
INSERT INTO yonghu (用户名, 密码) VALUES ('前台服务员', '3079');
