#pragma once
// Small text helpers of the generated site: markup escaping, PHP literals and
// saving a page's lines.
#include <QString>
#include <QStringList>
#include <array>

// The seven design colour fragments of the web settings, fragment n at n - 1.
using ColourFragments = std::array<QString, 7>;

// "&", "<", ">", '"' and "'" as entities, so data never becomes markup.
[[nodiscard]] QString HtmlEscape(const QString& text);
// A single-quoted PHP string literal holding text unchanged.
[[nodiscard]] QString PhpLiteral(const QString& text);

// The document type, the html tag, the marker line (empty: an empty line),
// and the head up to its last meta line, of the choice and entry pages.
[[nodiscard]] QStringList EntryPageHead(const QString& marker, const QString& expires);

enum class PageEncoding { Utf8WithBom, Utf8 };
// Writes lines, each ended by CR LF, replacing the file only once it is
// complete; false when it could not be written.
[[nodiscard]] bool SavePageLines(const QString& path, const QStringList& lines, PageEncoding encoding);
