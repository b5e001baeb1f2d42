#include "platform/xlswriter.h"

#include "platform/durablesave.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <unicode/uchar.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

QString excelColumnName(int column) {
    // Bijective base 26: 1..26 are A..Z, 27 is AA.
    QString name;
    for (int n = column; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

std::optional<XlsCellRef> parseCellName(const QString& name) {
    // Three letters reach XFD, seven digits any row a sheet of any version has.
    qsizetype i = 0;
    int column = 0;
    while (i < name.size() && i < 4) {
        char16_t c = name[i].unicode();
        if (c >= u'a' && c <= u'z')
            c -= u'a' - u'A'; // ASCII only: "ı".toUpper() would be "I"
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c - u'A' + 1);
        ++i;
    }
    const qsizetype digits = name.size() - i;
    if (i == 0 || i > 3 || digits < 1 || digits > 7 || name[i] == u'0')
        return std::nullopt;
    int row = 0;
    for (; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        row = row * 10 + (c - u'0');
    }
    return XlsCellRef{row, column};
}

namespace {

// BIFF8 record types.
enum : quint16 {
    recBof = 0x0809,
    recEof = 0x000A,
    recCodepage = 0x0042,
    recWindow1 = 0x003D,
    recFont = 0x0031,
    recXf = 0x00E0,
    recStyle = 0x0293,
    recBoundSheet = 0x0085,
    recSst = 0x00FC,
    recContinue = 0x003C,
    recExtSst = 0x00FF,
    recIndex = 0x020B,
    recDefColWidth = 0x0055,
    recColInfo = 0x007D,
    recDimensions = 0x0200,
    recRow = 0x0208,
    recLabelSst = 0x00FD,
    recNumber = 0x0203,
    recRk = 0x027E,
    recBlank = 0x0201,
    recDbCell = 0x00D7,
    recWindow2 = 0x023E,
};

constexpr qsizetype maxRecordData = 8224; // longer data goes on in CONTINUE records
constexpr int styleXfCount = 15;          // the style XFs every workbook starts with
constexpr int rowBlock = 32;              // rows per DBCELL block
constexpr double defaultFontSize = 10;    // column widths count characters of this font

// Little-endian byte sink; std::vector grows geometrically, which matters for
// the million small appends of a full sheet.
class Bytes {
public:
    qsizetype size() const { return qsizetype(m_data.size()); }
    const char* data() const { return m_data.data(); }
    char* grow(qsizetype n) {
        const size_t at = m_data.size();
        m_data.resize(at + size_t(n));
        return m_data.data() + at;
    }
    void u8(quint8 v) { m_data.push_back(char(v)); }
    void u16(quint16 v) { qToLittleEndian(v, grow(2)); }
    void u32(quint32 v) { qToLittleEndian(v, grow(4)); }
    void f64(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        qToLittleEndian(bits, grow(8));
    }
    void patch16(qsizetype at, quint16 v) { qToLittleEndian(v, m_data.data() + at); }
    void patch32(qsizetype at, quint32 v) { qToLittleEndian(v, m_data.data() + at); }
    void utf16(const QChar* chars, qsizetype n) { qToLittleEndian<quint16>(chars, n, grow(2 * n)); }
    void latin1(const QChar* chars, qsizetype n) {
        char* out = grow(n);
        for (qsizetype i = 0; i < n; ++i)
            out[i] = char(chars[i].unicode());
    }
    void padTo(qsizetype n) {
        if (size() < n)
            m_data.resize(size_t(n), 0);
    }

private:
    std::vector<char> m_data;
};

// Opens a record whose length is patched by endRecord.
qsizetype beginRecord(Bytes& b, quint16 type) {
    const qsizetype at = b.size();
    b.u16(type);
    b.u16(0);
    return at;
}

void endRecord(Bytes& b, qsizetype at) {
    b.patch16(at + 2, quint16(b.size() - at - 4));
}

void header(Bytes& b, quint16 type, quint16 length) {
    b.u16(type);
    b.u16(length);
}

// Font names and the sheet name: 8-bit length, always stored as UTF-16.
void shortString(Bytes& b, const QString& s) {
    b.u8(quint8(s.size()));
    b.u8(1);
    b.utf16(s.constData(), s.size());
}

bool isLatin1(const QString& s) {
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

void bof(Bytes& b, quint16 substream) {
    header(b, recBof, 16);
    b.u16(0x0600); // BIFF8
    b.u16(substream);
    b.u16(0x0DBB); // build
    b.u16(0x07CC); // year
    b.u32(0);      // file history
    b.u32(6);      // lowest version that can read it: BIFF8
}

// RK holds a number in 32 bits: a 30-bit integer, or a double whose low 34
// bits are zero. Only exact forms are used; anything else goes in NUMBER.
bool toRk(double v, quint32* rk) {
    if (v >= -536870912.0 && v <= 536870911.0 && v == std::floor(v) && !(v == 0 && std::signbit(v))) {
        *rk = (quint32(qint32(v)) << 2) | 2u;
        return true;
    }
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    if ((bits & 0x3FFFFFFFFull) != 0)
        return false;
    *rk = quint32(bits >> 32);
    return true;
}

// The shared string table: SST, then CONTINUE records as each fills up.
// A string's 3-byte header never splits; its characters may, and the record
// that carries on holds the option byte again before the rest of them.
// Surrogate pairs stay in one record.
struct SstBucket {
    quint32 streamPos;
    quint16 recordOffset;
};

std::vector<SstBucket> writeSst(Bytes& b, const std::vector<QString>& strings, quint32 references,
                                int bucketSize) {
    std::vector<SstBucket> buckets;
    qsizetype record = beginRecord(b, recSst);
    b.u32(references);
    b.u32(quint32(strings.size()));
    auto room = [&] { return maxRecordData - (b.size() - record - 4); };
    auto carryOn = [&] {
        endRecord(b, record);
        record = beginRecord(b, recContinue);
    };
    for (size_t i = 0; i < strings.size(); ++i) {
        const QString& s = strings[i];
        const bool wide = !isLatin1(s);
        const qsizetype charSize = wide ? 2 : 1;
        // Room for the header and two characters, so that one character at
        // least goes with the header even when a pair must not be split.
        if (room() < 3 + 2 * charSize)
            carryOn();
        if (i % size_t(bucketSize) == 0)
            buckets.push_back({quint32(b.size()), quint16(b.size() - record)});
        b.u16(quint16(s.size()));
        b.u8(wide ? 1 : 0);
        qsizetype done = 0;
        for (;;) {
            qsizetype n = std::min(room() / charSize, s.size() - done);
            if (done + n < s.size() && n > 1 && s[done + n - 1].isHighSurrogate())
                --n;
            if (wide)
                b.utf16(s.constData() + done, n);
            else
                b.latin1(s.constData() + done, n);
            done += n;
            if (done == s.size())
                break;
            carryOn();
            b.u8(wide ? 1 : 0);
        }
    }
    endRecord(b, record);
    return buckets;
}

void writeExtSst(Bytes& b, const std::vector<SstBucket>& buckets, int bucketSize) {
    header(b, recExtSst, quint16(2 + 8 * buckets.size()));
    b.u16(quint16(bucketSize));
    for (const SstBucket& k : buckets) {
        b.u32(k.streamPos);
        b.u16(k.recordOffset);
        b.u16(0);
    }
}

// Column widths are counted in widths of "0" of the default font; a CJK
// character is about two of those.
float charUnits(const QString& s) {
    float units = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s[i].unicode();
        if (c < 0x20)
            continue; // line breaks and tabs show no width
        if (c < 0x7F) {
            units += 1;
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i].unicode(), s[i + 1].unicode());
            ++i;
        }
        const int eaw = u_getIntPropertyValue(UChar32(c), UCHAR_EAST_ASIAN_WIDTH);
        units += (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) ? 2 : 1;
    }
    return units;
}

// Characters a number takes in the General format: all digits up to 15
// significant ones, at most 11 characters (General then rounds or uses E).
float numberUnits(double v) {
    return float(std::min<qsizetype>(QString::number(v, 'g', 15).size(), 11));
}

quint16 twips(double points) {
    return quint16(std::lround(points * 20));
}

// Row height Excel gives a row whose largest font is that size (10 pt: 12.75 pt),
// at most the 409.5 pt a row can have.
quint16 rowHeightTwips(double points) {
    return quint16(std::min<long>(std::lround(points * 25.5), 8190));
}

// FONT index 4 does not exist in BIFF: the fifth record is font 5.
quint16 biffFontIndex(int slot) {
    return quint16(slot == 0 ? 0 : slot + 4);
}

void writeFont(Bytes& b, const XlsFont& f) {
    const qsizetype at = beginRecord(b, recFont);
    b.u16(twips(f.size));
    b.u16(f.bold ? 1 : 0); // the bold bit is redundant with the weight; readers use either
    b.u16(0x7FFF);         // automatic colour
    b.u16(f.bold ? 700 : 400);
    b.u16(0); // no super/subscript
    b.u8(0);  // no underline
    b.u8(0);  // family: don't care
    b.u8(1);  // character set: system default
    b.u8(0);
    shortString(b, f.name);
    endRecord(b, at);
}

void writeXf(Bytes& b, quint16 font, bool style, quint8 usedAttributes) {
    header(b, recXf, 20);
    b.u16(font);
    b.u16(0);                       // General number format
    b.u16(style ? 0xFFF5 : 0x0001); // locked; a style has no parent, a cell's parent is style 0
    b.u8(0x20);                     // general alignment, bottom
    b.u8(0);                        // no rotation
    b.u8(0);                        // no indent
    b.u8(usedAttributes);
    b.u32(0); // no borders
    b.u32(0);
    b.u16(0x20C0); // pattern colours: automatic
}

// OLE2 compound file with one stream, "Workbook", in 512-byte sectors.
constexpr quint32 freeSect = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 fatSect = 0xFFFFFFFD;
constexpr quint32 difSect = 0xFFFFFFFC;
constexpr quint32 noStream = 0xFFFFFFFF;
constexpr int sectorSize = 512;
constexpr int idsPerSector = sectorSize / 4;
constexpr int headerDifat = 109; // FAT sector numbers the header holds itself

QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
    QByteArray e(128, '\0');
    char* p = e.data();
    if (!name.isEmpty()) {
        qToLittleEndian<quint16>(name.constData(), name.size(), p);
        qToLittleEndian(quint16(2 * (name.size() + 1)), p + 64);
        p[66] = char(type);
        p[67] = 1; // black
    }
    qToLittleEndian(noStream, p + 68); // left sibling
    qToLittleEndian(noStream, p + 72); // right sibling
    qToLittleEndian(child, p + 76);
    qToLittleEndian(start, p + 116);
    qToLittleEndian(size, p + 120);
    return e;
}

bool writeCompoundFile(QIODevice& out, const Bytes& stream) {
    const quint32 streamSectors = quint32((stream.size() + sectorSize - 1) / sectorSize);
    // The FAT maps every sector, its own and the DIFAT's included: grow both
    // until they cover themselves.
    quint32 fatSectors = 1, difatSectors = 0;
    for (;;) {
        const quint32 total = streamSectors + 1 + fatSectors + difatSectors;
        const quint32 needFat = (total + idsPerSector - 1) / idsPerSector;
        const quint32 needDifat =
            needFat > headerDifat ? (needFat - headerDifat + idsPerSector - 2) / (idsPerSector - 1) : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = std::max(fatSectors, needFat);
        difatSectors = std::max(difatSectors, needDifat);
    }
    const quint32 dirSector = streamSectors;
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + fatSectors;

    std::vector<quint32> fat(size_t(fatSectors) * idsPerSector, freeSect);
    for (quint32 i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 == streamSectors ? endOfChain : i + 1;
    fat[dirSector] = endOfChain;
    for (quint32 i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = fatSect;
    for (quint32 i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = difSect;

    QByteArray head(sectorSize, '\0');
    char* h = head.data();
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(h, signature, 8);
    qToLittleEndian(quint16(0x003E), h + 24); // minor version
    qToLittleEndian(quint16(0x0003), h + 26); // major version 3: 512-byte sectors
    qToLittleEndian(quint16(0xFFFE), h + 28); // little-endian
    qToLittleEndian(quint16(9), h + 30);      // sector size 2^9
    qToLittleEndian(quint16(6), h + 32);      // mini sector size 2^6
    qToLittleEndian(fatSectors, h + 44);
    qToLittleEndian(dirSector, h + 48);
    qToLittleEndian(quint32(4096), h + 56); // mini stream cut-off
    qToLittleEndian(endOfChain, h + 60);    // no mini FAT
    qToLittleEndian(difatSectors ? firstDifat : endOfChain, h + 68);
    qToLittleEndian(difatSectors, h + 72);
    for (int i = 0; i < headerDifat; ++i)
        qToLittleEndian(quint32(i) < fatSectors ? firstFat + i : freeSect, h + 76 + 4 * i);

    QByteArray dir;
    dir += directoryEntry(QStringLiteral("Root Entry"), 5, 1, endOfChain, 0);
    dir += directoryEntry(QStringLiteral("Workbook"), 2, noStream, 0, quint32(stream.size()));
    dir += directoryEntry(QString(), 0, noStream, 0, 0);
    dir += directoryEntry(QString(), 0, noStream, 0, 0);

    std::vector<quint32> difat(size_t(difatSectors) * idsPerSector, freeSect);
    for (quint32 k = 0; k < difatSectors; ++k) {
        for (int j = 0; j < idsPerSector - 1; ++j) {
            const quint32 n = headerDifat + k * (idsPerSector - 1) + quint32(j);
            if (n < fatSectors)
                difat[k * idsPerSector + j] = firstFat + n;
        }
        difat[k * idsPerSector + idsPerSector - 1] = k + 1 < difatSectors ? firstDifat + k + 1 : endOfChain;
    }

    auto put = [&out](const char* data, qint64 n) { return out.write(data, n) == n; };
    auto putIds = [&put](std::vector<quint32>& ids) {
        qToLittleEndian<quint32>(ids.data(), qsizetype(ids.size()), ids.data());
        return put(reinterpret_cast<const char*>(ids.data()), qint64(ids.size() * 4));
    };
    const QByteArray tail(qsizetype(streamSectors) * sectorSize - stream.size(), '\0');
    return put(head.constData(), head.size()) && put(stream.data(), stream.size()) &&
           put(tail.constData(), tail.size()) && put(dir.constData(), dir.size()) && putIds(fat) &&
           putIds(difat);
}

} // namespace

bool XlsWorkbook::fits(int rows, int columns) {
    return rows >= 0 && columns >= 0 && rows <= maxRows && columns <= maxColumns;
}

XlsWorkbook::XlsWorkbook() : m_fonts{XlsFont{}} {}

bool XlsWorkbook::checkPosition(int row, int column) {
    if (row >= 1 && row <= maxRows && column >= 1 && column <= maxColumns)
        return true;
    m_error = QStringLiteral("单元格超出工作表范围（最多 %1 行、%2 列）：第 %3 行第 %4 列")
                  .arg(maxRows)
                  .arg(maxColumns)
                  .arg(row)
                  .arg(column);
    return false;
}

XlsWorkbook::Cell& XlsWorkbook::cell(int row, int column) {
    if (size_t(row) > m_rows.size())
        m_rows.resize(size_t(row));
    std::vector<Cell>& cells = m_rows[size_t(row - 1)];
    if (size_t(column) > cells.size())
        cells.resize(size_t(column));
    m_columnCount = std::max(m_columnCount, column);
    return cells[size_t(column - 1)];
}

std::optional<XlsCellRef> XlsWorkbook::resolve(const QString& name) {
    const std::optional<XlsCellRef> ref = parseCellName(name);
    if (!ref)
        m_error = QStringLiteral("无效的单元格名称：%1").arg(name);
    return ref;
}

bool XlsWorkbook::setText(int row, int column, const QString& text) {
    if (!checkPosition(row, column))
        return false;
    if (text.size() > maxTextLength) {
        m_error = QStringLiteral("单元格文本超过 %1 个字符").arg(maxTextLength);
        return false;
    }
    Cell& c = cell(row, column);
    if (text.isEmpty()) {
        c.kind = Kind::Blank;
        return true;
    }
    auto it = m_stringIndex.constFind(text);
    if (it == m_stringIndex.constEnd()) {
        it = m_stringIndex.insert(text, quint32(m_strings.size()));
        m_strings.push_back(text);
    }
    c.kind = Kind::Text;
    c.string = it.value();
    return true;
}

bool XlsWorkbook::setText(const QString& cellName, const QString& text) {
    const std::optional<XlsCellRef> ref = resolve(cellName);
    return ref && setText(ref->row, ref->column, text);
}

bool XlsWorkbook::setNumber(int row, int column, double value) {
    if (!checkPosition(row, column))
        return false;
    if (!std::isfinite(value)) {
        m_error = QStringLiteral("单元格数值无效");
        return false;
    }
    Cell& c = cell(row, column);
    c.kind = Kind::Number;
    c.number = value;
    return true;
}

bool XlsWorkbook::setNumber(const QString& cellName, double value) {
    const std::optional<XlsCellRef> ref = resolve(cellName);
    return ref && setNumber(ref->row, ref->column, value);
}

bool XlsWorkbook::setFont(int row, int column, const XlsFont& font) {
    if (!checkPosition(row, column))
        return false;
    if (font.name.isEmpty() || font.name.size() > 31 || !(font.size >= 1 && font.size <= 409)) {
        m_error = QStringLiteral("无效的字体：%1 %2").arg(font.name).arg(font.size);
        return false;
    }
    XlsFont f = font;
    f.size = twips(font.size) / 20.0; // what the file can hold
    auto it = std::find(m_fonts.begin(), m_fonts.end(), f);
    if (it == m_fonts.end()) {
        if (int(m_fonts.size()) >= maxFonts) {
            m_error = QStringLiteral("字体种类过多（最多 %1 种）").arg(maxFonts);
            return false;
        }
        it = m_fonts.insert(m_fonts.end(), f);
    }
    Cell& c = cell(row, column);
    c.font = quint16(it - m_fonts.begin());
    if (c.kind == Kind::Empty)
        c.kind = Kind::Blank;
    return true;
}

bool XlsWorkbook::setFont(const QString& cellName, const XlsFont& font) {
    const std::optional<XlsCellRef> ref = resolve(cellName);
    return ref && setFont(ref->row, ref->column, font);
}

float XlsWorkbook::textUnits(quint32 stringIndex) const {
    if (m_textUnits.size() < m_strings.size())
        m_textUnits.resize(m_strings.size(), -1);
    float& units = m_textUnits[stringIndex];
    if (units < 0)
        units = charUnits(m_strings[stringIndex]);
    return units;
}

void XlsWorkbook::autoFitColumns() {
    std::vector<float> widest(size_t(m_columnCount), 0);
    for (const std::vector<Cell>& cells : m_rows) {
        for (size_t col = 0; col < cells.size(); ++col) {
            const Cell& c = cells[col];
            float units;
            if (c.kind == Kind::Text)
                units = textUnits(c.string);
            else if (c.kind == Kind::Number)
                units = numberUnits(c.number);
            else
                continue;
            const XlsFont& f = m_fonts[c.font];
            widest[col] =
                std::max(widest[col], units * float(f.size / defaultFontSize) * (f.bold ? 1.1f : 1.f));
        }
    }
    m_widths.resize(size_t(m_columnCount), 0);
    for (size_t col = 0; col < widest.size(); ++col) {
        if (widest[col] > 0) // a margin of about a character, as the program's own fit leaves
            m_widths[col] = quint16(std::lround(std::min(widest[col] + 1.f, 255.f) * 256));
    }
}

// The Workbook stream: the globals substream, then the one worksheet.
struct XlsWorkbook::StreamWriter {
    const XlsWorkbook& wb;
    Bytes b;

    // First and last written column of a row, -1 when the row has none.
    struct Extent {
        int first = -1;
        int last = -1;
    };
    std::vector<Extent> extents;

    static bool written(const Cell& c) {
        return c.kind == Kind::Text || c.kind == Kind::Number || (c.kind == Kind::Blank && c.font != 0);
    }

    Bytes build() {
        bof(b, 0x0005);
        header(b, recCodepage, 2);
        b.u16(1200); // UTF-16
        writeWindow1();
        for (int i = 0; i < 4; ++i) // fonts 0 to 3 are the default font
            writeFont(b, wb.m_fonts[0]);
        for (size_t i = 1; i < wb.m_fonts.size(); ++i)
            writeFont(b, wb.m_fonts[i]);
        for (int i = 0; i < styleXfCount; ++i)
            writeXf(b, 0, true, i == 0 ? 0x00 : 0xF4);
        // One cell XF per font, XF 15 being the default cell format.
        for (size_t i = 0; i < wb.m_fonts.size(); ++i)
            writeXf(b, biffFontIndex(int(i)), false, i == 0 ? 0x00 : 0x08);
        header(b, recStyle, 4); // the built-in style "Normal" is XF 0
        b.u16(0x8000);
        b.u8(0);
        b.u8(0xFF);
        const qsizetype sheetPos = beginRecord(b, recBoundSheet);
        b.u32(0); // patched below
        b.u8(0);  // visible
        b.u8(0);  // worksheet
        shortString(b, QStringLiteral("Sheet1"));
        endRecord(b, sheetPos);
        writeStrings();
        header(b, recEof, 0);

        b.patch32(sheetPos + 4, quint32(b.size()));
        writeSheet();
        // A stream shorter than the mini-stream cut-off would belong in the
        // mini stream; padding it keeps the container simple.
        b.padTo(4096);
        return std::move(b);
    }

    void writeWindow1() {
        header(b, recWindow1, 18);
        b.u16(0x01E0);
        b.u16(0x005A);
        b.u16(0x3FCF);
        b.u16(0x2A4E);
        b.u16(0x0038); // scroll bars and sheet tabs shown
        b.u16(0);      // active sheet
        b.u16(0);      // first visible tab
        b.u16(1);      // selected sheets
        b.u16(0x0258); // tab bar width ratio
    }

    void writeStrings() {
        quint32 references = 0;
        for (const std::vector<Cell>& cells : wb.m_rows)
            for (const Cell& c : cells)
                references += c.kind == Kind::Text;
        // EXTSST holds at most 128 buckets of at least 8 strings.
        const int bucketSize = std::max<int>(8, int((wb.m_strings.size() + 127) / 128));
        const std::vector<SstBucket> buckets = writeSst(b, wb.m_strings, references, bucketSize);
        writeExtSst(b, buckets, bucketSize);
    }

    void writeSheet() {
        extents.assign(wb.m_rows.size(), Extent{});
        int firstRow = -1, lastRow = -1, firstCol = -1, lastCol = -1;
        for (size_t r = 0; r < wb.m_rows.size(); ++r) {
            const std::vector<Cell>& cells = wb.m_rows[r];
            Extent& e = extents[r];
            for (size_t c = 0; c < cells.size(); ++c) {
                if (!written(cells[c]))
                    continue;
                if (e.first < 0)
                    e.first = int(c);
                e.last = int(c);
            }
            if (e.first < 0)
                continue;
            if (firstRow < 0)
                firstRow = int(r);
            lastRow = int(r);
            firstCol = firstCol < 0 ? e.first : std::min(firstCol, e.first);
            lastCol = std::max(lastCol, e.last);
        }
        std::vector<int> blocks; // first row of each block that has rows
        for (int r = std::max(firstRow, 0); r <= lastRow; ++r)
            if (extents[size_t(r)].first >= 0 && (blocks.empty() || blocks.back() / rowBlock != r / rowBlock))
                blocks.push_back(r);

        bof(b, 0x0010);
        const qsizetype index = b.size();
        header(b, recIndex, quint16(16 + 4 * blocks.size()));
        b.u32(0);
        b.u32(quint32(std::max(firstRow, 0)));
        b.u32(quint32(lastRow + 1));
        b.u32(0);                             // DEFCOLWIDTH position, patched below
        b.grow(qsizetype(4 * blocks.size())); // DBCELL positions, patched below

        b.patch32(index + 16, quint32(b.size()));
        header(b, recDefColWidth, 2);
        b.u16(8);
        for (size_t c = 0; c < wb.m_widths.size(); ++c) {
            if (wb.m_widths[c] == 0)
                continue;
            header(b, recColInfo, 12);
            b.u16(quint16(c));
            b.u16(quint16(c));
            b.u16(wb.m_widths[c]);
            b.u16(styleXfCount); // default cell format
            b.u16(0);
            b.u16(0);
        }
        header(b, recDimensions, 14);
        b.u32(quint32(std::max(firstRow, 0)));
        b.u32(quint32(lastRow + 1));
        b.u16(quint16(std::max(firstCol, 0)));
        b.u16(quint16(lastCol + 1));
        b.u16(0);

        for (size_t k = 0; k < blocks.size(); ++k) {
            const int start = blocks[k];
            const int end = std::min(lastRow + 1, (start / rowBlock + 1) * rowBlock);
            b.patch32(index + 20 + qsizetype(4 * k), quint32(writeBlock(start, end)));
        }

        header(b, recWindow2, 18);
        b.u16(0x06B6); // grid, headers, zeros, outline symbols; selected, shown
        b.u16(0);
        b.u16(0);
        b.u16(0x40); // automatic grid colour
        b.u16(0);
        b.u16(0);
        b.u16(0);
        b.u32(0);
        header(b, recEof, 0);
    }

    // One block: its ROW records, their cells, then the DBCELL that points
    // back at them. Returns the DBCELL's stream position.
    qsizetype writeBlock(int start, int end) {
        const qsizetype firstRowRecord = b.size();
        for (int r = start; r < end; ++r)
            if (extents[size_t(r)].first >= 0)
                writeRow(r);
        std::vector<qsizetype> cellStarts;
        for (int r = start; r < end; ++r) {
            const Extent& e = extents[size_t(r)];
            if (e.first < 0)
                continue;
            cellStarts.push_back(b.size());
            const std::vector<Cell>& cells = wb.m_rows[size_t(r)];
            for (int c = e.first; c <= e.last; ++c)
                writeCell(r, c, cells[size_t(c)]);
        }
        const qsizetype dbcell = b.size();
        header(b, recDbCell, quint16(4 + 2 * cellStarts.size()));
        b.u32(quint32(dbcell - firstRowRecord));
        qsizetype from = firstRowRecord + 20; // the end of the first ROW record
        for (qsizetype at : cellStarts) {
            b.u16(quint16(at - from));
            from = at;
        }
        return dbcell;
    }

    void writeRow(int r) {
        const Extent& e = extents[size_t(r)];
        const std::vector<Cell>& cells = wb.m_rows[size_t(r)];
        double largest = 0;
        for (int c = e.first; c <= e.last; ++c)
            if (written(cells[size_t(c)]))
                largest = std::max(largest, wb.m_fonts[cells[size_t(c)].font].size);
        header(b, recRow, 16);
        b.u16(quint16(r));
        b.u16(quint16(e.first));
        b.u16(quint16(e.last + 1));
        b.u16(rowHeightTwips(largest));
        b.u16(0);
        b.u16(0);
        b.u16(0x0100); // height follows the fonts
        b.u16(styleXfCount);
    }

    void writeCell(int r, int c, const Cell& cell) {
        if (!written(cell))
            return;
        quint32 rk = 0;
        const bool isRk = cell.kind == Kind::Number && toRk(cell.number, &rk);
        if (cell.kind == Kind::Blank)
            header(b, recBlank, 6);
        else if (cell.kind == Kind::Text)
            header(b, recLabelSst, 10);
        else
            header(b, isRk ? recRk : recNumber, isRk ? 10 : 14);
        b.u16(quint16(r));
        b.u16(quint16(c));
        b.u16(quint16(styleXfCount + cell.font));
        if (cell.kind == Kind::Text)
            b.u32(cell.string);
        else if (isRk)
            b.u32(rk);
        else if (cell.kind == Kind::Number)
            b.f64(cell.number);
    }
};

bool XlsWorkbook::save(const QString& path) {
    if (QFileInfo(path).isDir()) {
        m_error = QStringLiteral("无法写入文件 %1：这是一个文件夹").arg(path);
        return false;
    }
    const Bytes stream = StreamWriter{*this, {}, {}}.build();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString());
        return false;
    }
    if (!writeCompoundFile(file, stream)) {
        m_error = QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    // On disk, under its name, before the save counts as done: a failed
    // sync is a failed save.
    if (!commitToDisk(file)) {
        m_error = QStringLiteral("无法写入文件 %1：%2").arg(path, qt_error_string(errno));
        return false;
    }
    m_error.clear();
    return true;
}
