#pragma once
// Reading a printed PDF back through pdftotext and pdffonts (poppler-utils),
// so tests judge print output the way an independent reader sees it.
#include <QList>
#include <QString>
#include <QStringList>

struct PdfWord {
    QString text;
    double xMin, xMax, yMin;
    int page;
};

// Words of a PDF with their positions, as pdftotext reads them.
struct PdfText {
    QList<PdfWord> words;
    QList<double> pageWidths;
    QStringList pages; // plain text per page
    QString fonts;     // pdffonts listing

    QString all() const { return pages.join('\n'); }
    // Top of the first word that contains the text, -1 when none.
    double top(const QString& text) const;
};

// Qt writes a PDF's text layer from the font's reverse character map; in the
// Noto CJK faces an ideograph shares its glyph with a CJK radical of a lower
// code point, so pdftotext reads "⻓" for "长" and "⽣" for "生". The paper is
// right; map the radicals back for comparing.
QString unifyRadicals(QString text);

// Empty when the tools are missing or cannot read the file.
PdfText readPdf(const QString& path);

// Where two prints differ: the first word not on the same page at the same
// height with the same text, or a different count of pages or words; empty
// when they are the same.
QString differenceOfWords(const PdfText& expected, const PdfText& actual);
