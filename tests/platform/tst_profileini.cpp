/*
 * Tests readProfileString and writeProfileString against a file in a fresh temporary folder.
 * Table-driven reads check how sections and keys are matched: ASCII case is ignored but GBK second
 * bytes are not, punctuation names match literally, blanks are trimmed and one pair of quotes is
 * stripped. Table-driven writes compare the whole file's bytes afterwards, covering replacement in
 * place, appending after a section's last key, new sections, and keeping CRLF or LF. Each write is
 * also read back, and the folder must then hold only the target file. Further tests cover refused
 * entries, which must leave the file untouched, permission bits, unreadable files and a run of
 * successive writes.
 */
#include "permissionchecks.h"
#include "platform/gbk.h"
#include "platform/profileini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Converts UTF-16 text with toGbk, so table rows can hold Chinese key names as the exact bytes
// found on disk.
QByteArray gbk(const char16_t* text) {
    return toGbk(QString::fromUtf16(text));
}

// Truncates any earlier content. A failed QVERIFY or QCOMPARE here returns only from this helper,
// so the calling test goes on after it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file read
// the same.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Keeps the setuid, setgid and sticky bits too (mask 07777), and returns -1 when stat fails, which
// never equals a real mode.
int modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

int processDefaultMode() {
    // The umask can only be read by setting it, so it is set to 0 and put back at once. The result
    // is the mode a new file asked for as 0666 gets; for example, umask 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return int(0666 & ~mask);
}

} // namespace

class TestProfileIni : public QObject {
    Q_OBJECT

private:
    // Every test uses this one name inside its own temporary folder.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("t.ini")); }
    // Replaced in init, which QtTest runs before each test function and each data row, so every
    // row starts from an empty folder. The old QTemporaryDir removes its folder when it is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void read_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("expected");

        // CRLF line ends, the form the writer produces for new files.
        const QByteArray ab = "[a]\r\nk=1\r\n";
        QTest::newRow("missing file")
            << false << QByteArray() << QByteArray("a") << QByteArray("k") << QByteArray();
        QTest::newRow("missing section") << true << ab << QByteArray("b") << QByteArray("k") << QByteArray();
        QTest::newRow("missing key") << true << ab << QByteArray("a") << QByteArray("j") << QByteArray();
        QTest::newRow("present") << true << ab << QByteArray("a") << QByteArray("k") << QByteArray("1");
        // "kk" must not match the key "k": the whole name is compared, not a prefix.
        QTest::newRow("key is no prefix")
            << true << QByteArray("[a]\r\nkk=1\r\n") << QByteArray("a") << QByteArray("k") << QByteArray();
        QTest::newRow("names without case") << true << QByteArray("[Sec]\r\nKey=v\r\n") << QByteArray("sEC")
                                            << QByteArray("kEY") << QByteArray("v");
        // A two-byte section name with both bytes above 0x7F must match byte for byte.
        QTest::newRow("full-width colon section")
            << true << QByteArray("[\xA3\xBA]\r\n@=v\r\n") << QByteArray("\xA3\xBA") << QByteArray("@")
            << QByteArray("v");
        QTest::newRow("GBK key") << true
                                 << "[00]\r\n" + gbk(u"左边位置") + "=1\r\n" + gbk(u"顶边位置") + "=2\r\n"
                                 << QByteArray("00") << gbk(u"顶边位置") << QByteArray("2");
        // 0x81 0x41 and 0x81 0x61 are two different characters, not two cases of one.
        QTest::newRow("GBK second byte keeps case")
            << true << QByteArray("[\x81\x41]\r\nk=v\r\n") << QByteArray("\x81\x61") << QByteArray("k")
            << QByteArray();
        // The same bytes do match, so the previous row fails only because of the case difference.
        QTest::newRow("GBK second byte exact")
            << true << QByteArray("[\x81\x41]\r\nk=v\r\n") << QByteArray("\x81\x41") << QByteArray("k")
            << QByteArray("v");
        // Sections and keys made only of punctuation, so each is matched literally; "#" and "%#"
        // are keys here, not comments.
        const QByteArray punct = "[**]\r\n***=5\r\n[&]\r\n#=p\r\n[%]\r\n%#=q\r\n[*]\r\n,=r\r\n";
        QTest::newRow("punctuation ** ***")
            << true << punct << QByteArray("**") << QByteArray("***") << QByteArray("5");
        QTest::newRow("punctuation & #")
            << true << punct << QByteArray("&") << QByteArray("#") << QByteArray("p");
        QTest::newRow("punctuation % %#")
            << true << punct << QByteArray("%") << QByteArray("%#") << QByteArray("q");
        // Section "*" holds only ",", so looking up "***" there must fail even though section "**"
        // has that key.
        QTest::newRow("* is not **") << true << punct << QByteArray("*") << QByteArray("***") << QByteArray();
        // Blanks around the key and the value are dropped, but the blank inside "v w" stays.
        QTest::newRow("blanks around value") << true << QByteArray("[a]\r\n  k  =   v w  \r\n")
                                             << QByteArray("a") << QByteArray("k") << QByteArray("v w");
        // Tabs count as blanks, LF alone ends a line, and a last line with no line end is still
        // read.
        QTest::newRow("tabs, LF, no last line end") << true << QByteArray("[a]\n\tk\t=\tv\t")
                                                    << QByteArray("a") << QByteArray("k") << QByteArray("v");
        // The names asked for are trimmed too: " a " finds "[ a ]" and " k" finds "k".
        QTest::newRow("blanks around names") << true << QByteArray("[ a ]\r\nk=v\r\n") << QByteArray(" a ")
                                             << QByteArray(" k") << QByteArray("v");
        // Text after the closing bracket is ignored, so the header still names section "a".
        QTest::newRow("text after section") << true << QByteArray("[a] ; note\r\nk=v\r\n") << QByteArray("a")
                                            << QByteArray("k") << QByteArray("v");
        QTest::newRow("double quotes") << true << QByteArray("[a]\r\nk=\"a b\"\r\n") << QByteArray("a")
                                       << QByteArray("k") << QByteArray("a b");
        QTest::newRow("single quotes") << true << QByteArray("[a]\r\nk='x'\r\n") << QByteArray("a")
                                       << QByteArray("k") << QByteArray("x");
        // The blanks outside the quotes are trimmed first, then the quotes are removed, so the
        // blanks inside them are kept.
        QTest::newRow("quotes inside blanks") << true << QByteArray("[a]\r\nk=  \" x \"  \r\n")
                                              << QByteArray("a") << QByteArray("k") << QByteArray(" x ");
        // Only the outermost pair is stripped: ""x"" becomes "x" with its quotes.
        QTest::newRow("one pair only") << true << QByteArray("[a]\r\nk=\"\"x\"\"\r\n") << QByteArray("a")
                                       << QByteArray("k") << QByteArray("\"x\"");
        QTest::newRow("empty quotes")
            << true << QByteArray("[a]\r\nk=\"\"\r\n") << QByteArray("a") << QByteArray("k") << QByteArray();
        // Quotes are removed only when the first and last characters are the same quote mark, so
        // "x' comes back as written. A lone quote has no partner and stays.
        QTest::newRow("unmatched quotes") << true << QByteArray("[a]\r\nk=\"x'\r\n") << QByteArray("a")
                                          << QByteArray("k") << QByteArray("\"x'");
        QTest::newRow("lone quote") << true << QByteArray("[a]\r\nk=\"\r\n") << QByteArray("a")
                                    << QByteArray("k") << QByteArray("\"");
        QTest::newRow("empty value") << true << QByteArray("[a]\r\nk=\r\n") << QByteArray("a")
                                     << QByteArray("k") << QByteArray();
        // A key line without "=" reads as empty, which is the same result as a missing key.
        QTest::newRow("key without =")
            << true << QByteArray("[a]\r\nk\r\n") << QByteArray("a") << QByteArray("k") << QByteArray();
        QTest::newRow("= ; [ inside value") << true << QByteArray("[a]\r\nk=x=[y];z\r\n") << QByteArray("a")
                                            << QByteArray("k") << QByteArray("x=[y];z");
        // A line starting with ";" is a comment, so ";k" is never found as a key.
        QTest::newRow("comment is no key")
            << true << QByteArray("[a]\r\n;k=1\r\n") << QByteArray("a") << QByteArray(";k") << QByteArray();
        // With duplicate keys the first one wins. With duplicate sections only the first is
        // searched, so "k" in the second "[a]" is not found.
        QTest::newRow("first key wins") << true << QByteArray("[a]\r\nk=1\r\nk=2\r\n") << QByteArray("a")
                                        << QByteArray("k") << QByteArray("1");
        QTest::newRow("first section only") << true << QByteArray("[a]\r\nx=1\r\n[a]\r\nk=2\r\n")
                                            << QByteArray("a") << QByteArray("k") << QByteArray();
        // A key above every header belongs to no section.
        QTest::newRow("key before any section")
            << true << QByteArray("k=1\r\n[a]\r\n") << QByteArray("a") << QByteArray("k") << QByteArray();
        // The search stops at the next header, so a key of "[b]" is never read as one of "[a]".
        QTest::newRow("key of next section") << true << QByteArray("[a]\r\n[b]\r\nk=1\r\n") << QByteArray("a")
                                             << QByteArray("k") << QByteArray();
    }

    void read() {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, expected);
        if (fileExists)
            writeBytes(iniPath(), content);
        // A missing file, section or key all give an empty array, so an empty expected value
        // covers every one of them.
        QCOMPARE(readProfileString(iniPath(), section, key), expected);
    }

    void write_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("after");

        // A new or empty file gets the section header and then the key, both ending in CRLF.
        QTest::newRow("new file") << false << QByteArray() << QByteArray("&") << QByteArray("#")
                                  << QByteArray("v") << QByteArray("[&]\r\n#=v\r\n");
        QTest::newRow("empty file") << true << QByteArray() << QByteArray("&") << QByteArray("#")
                                    << QByteArray("v") << QByteArray("[&]\r\n#=v\r\n");
        // Names are trimmed before they are written.
        QTest::newRow("names trimmed") << false << QByteArray() << QByteArray(" a ") << QByteArray(" k ")
                                       << QByteArray("v") << QByteArray("[a]\r\nk=v\r\n");
        // An empty value is still written as "k=".
        QTest::newRow("empty value") << false << QByteArray() << QByteArray("a") << QByteArray("k")
                                     << QByteArray() << QByteArray("[a]\r\nk=\r\n");
        QTest::newRow("GBK names") << false << QByteArray() << QByteArray("\xA3\xBA") << gbk(u"顶边位置")
                                   << QByteArray("1") << "[\xA3\xBA]\r\n" + gbk(u"顶边位置") + "=1\r\n";
        // Holds a leading comment, a blank line between sections, and a key "k" in both sections,
        // to show that only the matching line changes.
        const QByteArray mixed = "; head\r\n[a]\r\nx=1\r\nk=old\r\ny=2\r\n\r\n[b]\r\nk=b\r\n";
        QTest::newRow("replace in place")
            << true << mixed << QByteArray("a") << QByteArray("k") << QByteArray("new")
            << QByteArray("; head\r\n[a]\r\nx=1\r\nk=new\r\ny=2\r\n\r\n[b]\r\nk=b\r\n");
        // "B" and "K" find "[b]" and "k", and that section's existing spelling is kept.
        QTest::newRow("replace in other section")
            << true << mixed << QByteArray("B") << QByteArray("K") << QByteArray("new")
            << QByteArray("; head\r\n[a]\r\nx=1\r\nk=old\r\ny=2\r\n\r\n"
                          "[b]\r\nk=new\r\n");
        // The line keeps its indentation and key spelling up to and including "=", but the blanks
        // around the old value go: "  Key = old" becomes "  Key =n".
        QTest::newRow("replace keeps spelling")
            << true << QByteArray("[A]\r\n  Key = old\r\n") << QByteArray("a") << QByteArray("key")
            << QByteArray("n") << QByteArray("[A]\r\n  Key =n\r\n");
        // A key line without "=" is completed to "k=v" rather than a second "k" line being added.
        QTest::newRow("replace key without =")
            << true << QByteArray("[a]\r\nk\r\n") << QByteArray("a") << QByteArray("k") << QByteArray("v")
            << QByteArray("[a]\r\nk=v\r\n");
        QTest::newRow("replace GBK key") << true << "[00]\r\n" + gbk(u"顶边位置") + "=1\r\n"
                                         << QByteArray("00") << gbk(u"顶边位置") << QByteArray("-575")
                                         << "[00]\r\n" + gbk(u"顶边位置") + "=-575\r\n";
        // A new key goes straight after the section's last key line, before the blank line and the
        // next header.
        QTest::newRow("append after last key")
            << true << QByteArray("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n") << QByteArray("a") << QByteArray("k")
            << QByteArray("v") << QByteArray("[a]\r\nx=1\r\nk=v\r\n\r\n[b]\r\ny=2\r\n");
        // A comment just above the next header stays with that header, and the new key goes above
        // it.
        QTest::newRow("append before comment of next")
            << true << QByteArray("[a]\r\nx=1\r\n; of b\r\n[b]\r\n") << QByteArray("a") << QByteArray("k")
            << QByteArray("v") << QByteArray("[a]\r\nx=1\r\nk=v\r\n; of b\r\n[b]\r\n");
        QTest::newRow("append to empty section")
            << true << QByteArray("[a]\r\n[b]\r\n") << QByteArray("a") << QByteArray("k") << QByteArray("v")
            << QByteArray("[a]\r\nk=v\r\n[b]\r\n");
        // A missing last line end is added before the new line, so the new key never joins "x=1".
        QTest::newRow("append, no last line end")
            << true << QByteArray("[a]\r\nx=1") << QByteArray("a") << QByteArray("k") << QByteArray("v")
            << QByteArray("[a]\r\nx=1\r\nk=v\r\n");
        // When a section appears twice, the key is added to the first one, even though the second
        // already holds it.
        QTest::newRow("append to first of two")
            << true << QByteArray("[a]\r\nx=1\r\n[a]\r\nk=old\r\n") << QByteArray("a") << QByteArray("k")
            << QByteArray("v") << QByteArray("[a]\r\nx=1\r\nk=v\r\n[a]\r\nk=old\r\n");
        // A new section goes at the end of the file, after a line end is added if the file lacked
        // one.
        QTest::newRow("new section at end")
            << true << QByteArray("[a]\r\nx=1\r\n") << QByteArray("b") << QByteArray("k") << QByteArray("v")
            << QByteArray("[a]\r\nx=1\r\n[b]\r\nk=v\r\n");
        QTest::newRow("new section, no last line end")
            << true << QByteArray("[a]\r\nx=1") << QByteArray("b") << QByteArray("k") << QByteArray("v")
            << QByteArray("[a]\r\nx=1\r\n[b]\r\nk=v\r\n");
        // "k=0" above every header is not in section "a", so a new "[a]" with its own "k" is
        // appended.
        QTest::newRow("key outside sections is not the key")
            << true << QByteArray("k=0\r\n") << QByteArray("a") << QByteArray("k") << QByteArray("v")
            << QByteArray("k=0\r\n[a]\r\nk=v\r\n");
        // The line end used follows the file: an LF file gets LF for new lines and new sections.
        QTest::newRow("LF file stays LF")
            << true << QByteArray("[a]\nx=1\n") << QByteArray("a") << QByteArray("k") << QByteArray("v")
            << QByteArray("[a]\nx=1\nk=v\n");
        QTest::newRow("LF file, new section")
            << true << QByteArray("[a]\nx=1") << QByteArray("b") << QByteArray("k") << QByteArray("v")
            << QByteArray("[a]\nx=1\n[b]\nk=v\n");
        // Sections "\x81\x61" and "\x81\x41" differ only in a second byte that looks like an ASCII
        // case pair. They count as different sections, so a new one is added and the first keeps
        // k=1.
        QTest::newRow("GBK second byte keeps case")
            << true << QByteArray("[\x81\x41]\r\nk=1\r\n") << QByteArray("\x81\x61") << QByteArray("k")
            << QByteArray("v") << QByteArray("[\x81\x41]\r\nk=1\r\n[\x81\x61]\r\nk=v\r\n");
    }

    // Checks each write three ways: the exact file bytes, the value read back, and that the
    // folder, hidden files included, holds nothing but t.ini.
    void write() {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, after);
        if (fileExists)
            writeBytes(iniPath(), before);
        QVERIFY(writeProfileString(iniPath(), section, key, value));
        QCOMPARE(readBytes(iniPath()), after);
        QCOMPARE(readProfileString(iniPath(), section, key), value);
        // The temporary file is gone.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.ini"});
    }

    // Writing creates no folders. The write fails, neither the file nor the folder "pz" appears,
    // and a read then gives empty.
    void writeIntoMissingFolderFails() {
        const QString path = m_dir->filePath(QStringLiteral("pz/bf.ini"));
        QVERIFY(!writeProfileString(path, "&", "#", "v"));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("pz"))));
        QCOMPARE(readProfileString(path, "&", "#"), QByteArray());
    }

    // Each row names an entry that could not be written as one line of the format. The write must
    // be refused.
    void refusesEntriesThatBreakTheLine_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        // A section of only blanks trims to empty.
        QTest::newRow("empty section") << QByteArray(" ") << QByteArray("k") << QByteArray("v");
        QTest::newRow("empty key") << QByteArray("a") << QByteArray() << QByteArray("v");
        QTest::newRow("= in key") << QByteArray("a") << QByteArray("k=x") << QByteArray("v");
        QTest::newRow("comment key") << QByteArray("a") << QByteArray(";k") << QByteArray("v");
        QTest::newRow("section-like key") << QByteArray("a") << QByteArray("[k]") << QByteArray("v");
        QTest::newRow("LF in section") << QByteArray("a\nb") << QByteArray("k") << QByteArray("v");
        QTest::newRow("CR LF in value") << QByteArray("a") << QByteArray("k") << QByteArray("v\r\n[b]");
        QTest::newRow("LF in value") << QByteArray("a") << QByteArray("k") << QByteArray("v\nx=1");
        // The length 3 is passed explicitly, so the NUL is kept; the char* constructor alone would
        // stop at it.
        QTest::newRow("NUL in value") << QByteArray("a") << QByteArray("k") << QByteArray("v\0w", 3);
    }

    // A refused write must leave the existing file byte for byte as before.
    void refusesEntriesThatBreakTheLine() {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        const QByteArray before = "[a]\r\nk=old\r\n";
        writeBytes(iniPath(), before);
        QVERIFY(!writeProfileString(iniPath(), section, key, value));
        QCOMPARE(readBytes(iniPath()), before);
    }

    void permissionsOfNewAndExistingFiles() {
        const QString priv = m_dir->filePath(QStringLiteral("private.ini"));
        // The permissions argument sets the mode of a newly created file, so owner read and write
        // gives 0600. The second write, made without it, keeps 0600.
        QVERIFY(writeProfileString(priv, "a", "k", "1", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(modeOf(priv), 0600);
        QVERIFY(writeProfileString(priv, "a", "k", "2"));
        QCOMPARE(modeOf(priv), 0600);

        const QString plain = m_dir->filePath(QStringLiteral("plain.ini"));
        QVERIFY(writeProfileString(plain, "a", "k", "1"));
        // Without the argument, a new file gets 0666 reduced by the process umask.
        QCOMPARE(modeOf(plain), processDefaultMode());

        // An existing file keeps its bits; the mode is only for new files.
        writeBytes(iniPath(), "[a]\r\n");
        // An existing file's 0640 survives a write that asks for 0600, and the content is still
        // updated.
        QVERIFY(::chmod(QFile::encodeName(iniPath()).constData(), 0640) == 0);
        QVERIFY(
            writeProfileString(iniPath(), "a", "k", "1", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(modeOf(iniPath()), 0640);
        QCOMPARE(readBytes(iniPath()), QByteArray("[a]\r\nk=1\r\n"));
    }

    void unreadableFileIsNotReplaced() {
        const FilePermissionsApplied asSet;
        QVERIFY(asSet.isValid());
        writeBytes(iniPath(), "[a]\r\nx=1\r\n");
        // Mode 0200 lets the owner write but not read. The write must fail instead of replacing a
        // file it could not read.
        QVERIFY(::chmod(QFile::encodeName(iniPath()).constData(), 0200) == 0);
        QVERIFY(!writeProfileString(iniPath(), "a", "k", "v"));
        // Read permission is given back only so readBytes can check that the old content is still
        // there.
        QVERIFY(::chmod(QFile::encodeName(iniPath()).constData(), 0600) == 0);
        QCOMPARE(readBytes(iniPath()), QByteArray("[a]\r\nx=1\r\n"));
    }

    // Replacing "top" keeps its place before the later "left" key. The new section "**" is
    // appended after "[00]".
    void successiveWritesBuildOneFile() {
        const QByteArray top = gbk(u"顶边位置");
        const QByteArray left = gbk(u"左边位置");
        QVERIFY(writeProfileString(iniPath(), "00", top, "10"));
        QVERIFY(writeProfileString(iniPath(), "00", left, "20"));
        QVERIFY(writeProfileString(iniPath(), "00", top, "-575"));
        QVERIFY(writeProfileString(iniPath(), "**", "***", "3"));
        QCOMPARE(readBytes(iniPath()), "[00]\r\n" + top + "=-575\r\n" + left + "=20\r\n[**]\r\n***=3\r\n");
    }
};

QTEST_GUILESS_MAIN(TestProfileIni)
#include "tst_profileini.moc"
