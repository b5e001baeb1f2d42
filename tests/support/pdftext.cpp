/*
 * Reads a PDF back with the poppler tools: readPdf runs pdftotext once in bbox mode for words and
 * page widths, once per page for plain text, and pdffonts for the font listing, each output
 * passing through unifyRadicals. differenceOfWords then compares two such readings word by word.
 */
#include "pdftext.h"

#include <QFont>
#include <QHash>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>

double PdfText::top(const QString& text) const {
    for (const PdfWord& w : words)
        if (w.text.contains(text))
            return w.yMin;
    return -1;
}

QString unifyRadicals(QString text) {
    // Built once: each ideograph's glyph in the font found for this family, the first ideograph
    // kept for a shared glyph, and each radical-block code point whose glyph matches mapped to
    // that ideograph; glyph 0 means the font has none and is skipped.
    static const QHash<QChar, QChar> radicals = [] {
        const QRawFont font = QRawFont::fromFont(QFont("宋体"));
        QString ideographs;
        for (char16_t u = 0x4E00; u <= 0x9FFF; ++u)
            ideographs.append(QChar(u));
        QString lower;
        for (char16_t u = 0x2E80; u <= 0x2FDF; ++u)
            lower.append(QChar(u));
        const QList<quint32> ideographGlyphs = font.glyphIndexesForString(ideographs);
        const QList<quint32> lowerGlyphs = font.glyphIndexesForString(lower);
        QHash<quint32, QChar> byGlyph;
        for (qsizetype i = 0; i < ideographs.size(); ++i)
            if (ideographGlyphs[i] != 0 && !byGlyph.contains(ideographGlyphs[i]))
                byGlyph.insert(ideographGlyphs[i], ideographs[i]);
        QHash<QChar, QChar> map;
        for (qsizetype i = 0; i < lower.size(); ++i)
            if (const auto it = byGlyph.constFind(lowerGlyphs[i]);
                lowerGlyphs[i] != 0 && it != byGlyph.cend())
                map.insert(lower[i], *it);
        return map;
    }();
    // Characters without an entry stay as they are.
    for (QChar& c : text)
        c = radicals.value(c, c);
    return text;
}

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // A tool that does not start, runs past 60 seconds or exits non-zero gives an empty string.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return unifyRadicals(QString::fromUtf8(p.readAllStandardOutput()));
}

} // namespace

PdfText readPdf(const QString& path) {
    PdfText pdf;
    const QString bbox = run("pdftotext", {"-bbox", "-enc", "UTF-8", path, "-"});
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([0-9.]+)\""));
    // Captures xMin, yMin, xMax and the text, in that order; the text is taken as written,
    // entities included.
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    // Starts at -1 so words of the first page get 0.
    int page = -1;
    for (const QString& line : bbox.split('\n')) {
        if (const auto m = pageRe.match(line); m.hasMatch()) {
            ++page;
            pdf.pageWidths.append(m.captured(1).toDouble());
        } else if (const auto w = wordRe.match(line); w.hasMatch()) {
            pdf.words.append({w.captured(4), w.captured(1).toDouble(), w.captured(3).toDouble(),
                              w.captured(2).toDouble(), page});
        }
    }
    // The page count comes from the bbox run, so an unreadable file gives no pages.
    for (int i = 1; i <= pdf.pageWidths.size(); ++i)
        pdf.pages.append(run(
            "pdftotext", {"-enc", "UTF-8", "-f", QString::number(i), "-l", QString::number(i), path, "-"}));
    pdf.fonts = run("pdffonts", {path});
    return pdf;
}

QString differenceOfWords(const PdfText& expected, const PdfText& actual) {
    if (actual.pages.size() != expected.pages.size())
        return QStringLiteral("%1 pages, not %2").arg(actual.pages.size()).arg(expected.pages.size());
    if (actual.words.size() != expected.words.size())
        return QStringLiteral("%1 words, not %2").arg(actual.words.size()).arg(expected.words.size());
    for (qsizetype i = 0; i < expected.words.size(); ++i) {
        const PdfWord& x = expected.words[i];
        const PdfWord& y = actual.words[i];
        // Horizontal positions are not compared; heights match under qFuzzyCompare's relative
        // tolerance.
        if (x.text != y.text || x.page != y.page || !qFuzzyCompare(x.yMin, y.yMin))
            return QStringLiteral("%1 on %2 at %3, not %4 on %5 at %6")
                .arg(y.text)
                .arg(y.page)
                .arg(y.yMin)
                .arg(x.text)
                .arg(x.page)
                .arg(x.yMin);
    }
    return QString();
}
