#pragma once
// What every page of the local web site shares: how a page is saved, how data
// and file names become HTML, the head block, the coloured frame with its
// title bar and "Termine" panel, the panels and gaps, and the link rule (a
// link is written only to a file that exists).
#include <QString>
#include <QStringList>

#include "website/sitetext.h"
#include "website/webcolours.h"

// A relative path for href or src: each part percent-encoded, then escaped.
[[nodiscard]] QString HtmlPath(const QString& relative);

struct SiteContext;

enum class PageSave { Written, OutsideSite, Failed };
// Saves lines below the site's root as relative (UTF-8 with BOM, CR LF after
// every line): first into a temporary file that then replaces the old one. A
// path that would leave the root is not written and goes to the site's tell.
[[nodiscard]] PageSave SaveSitePage(const SiteContext& site, const QString& relative,
                                    const QStringList& lines);

// The site below root, as the page writers see it.
class SiteFiles {
  public:
    explicit SiteFiles(QString root) : root_(std::move(root)) {}
    const QString& Root() const { return root_; }
    // Whether the file at relative (from the root) exists inside the site.
    [[nodiscard]] bool Exists(const QString& relative) const;

  private:
    QString root_;
};

inline const QString kFontTag = QStringLiteral("<font face=\"Helvetica, Arial, sans-serif\">");
// `<a href="path">content</a>`
[[nodiscard]] QString Link(const QString& relative, const QString& content);

enum class NavPageKind { Month, Group };
// Lines 1..18 (head block and body opening) of a navigation page.
void AddNavigationHead(QStringList& lines, NavPageKind kind);
// The outer frame, title bar and "Termine" header panel with its first gap.
void AddFrameOpening(QStringList& lines, NavPageKind kind, const HtmlColourFragments& colours);
// A grey panel holding cellLines, followed by its gap (gapRow is the gap's row line).
void AddPanel(QStringList& lines, const QStringList& cellLines,
              const QString& gapRow = QStringLiteral("<tr><td height=\"6\"></td> </tr>"));
void AddGap(QStringList& lines, const QString& gapRow = QStringLiteral("<tr><td height=\"6\"></td> </tr>"),
            const QString& blank = QString());
void AddFrameClosing(QStringList& lines);

// The head block's first line: the HTML 4.01 document type.
inline const QString kDocType = QStringLiteral(
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">");
// Lines 6..14 of the head block: the nine meta lines.
[[nodiscard]] QStringList HeadMetaLines();
