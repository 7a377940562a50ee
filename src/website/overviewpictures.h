#pragma once
// What the overview pictures of the planner's day, week and month views share
// with their pages: the picture's size, its file name and its SVG link map
// (one invisible rectangle per employee row, leading to the employee's month page).
#include <QSize>
#include <QString>
#include <QStringList>

#include "website/sitelayout.h"

enum class OverviewKind { Day = 0, Month = 1, Week = 2 };

// (extra window width + 832) × (246 + rows per page × row height)
[[nodiscard]] QSize OverviewPictureSize(int extraWindowWidth, int rowsPerPage, int rowHeight = 25);
// "x%4.4i_%2.2i_%2.2i_tague_am%i.jpg", "x%4.4i_%2.2i__monatue_am%i.jpg",
// "x%4.4i_%2.2i_kw%s_wochenue_am%i.jpg"
[[nodiscard]] QString OverviewPictureName(OverviewKind kind, int year, int month, int day,
                                          const QString& weekText, int page);

// Where the rows' links lie on the picture: taken from the name buttons drawn.
struct LinkGeometry {
    int left = 0, top = 0, width = 0, height = 0;
};
// The link map's lines; pictureName empty keeps the placeholder line of a
// picture not saved.
[[nodiscard]] QStringList BuildSvgLinkMap(OverviewKind kind, int year, int month, const QSize& size,
                                          const QString& pictureName, const QStringList& shownEmployees,
                                          int page, int rowsPerPage, const LinkGeometry& links,
                                          const SiteEmployeeNames& names = SiteEmployeeNames(),
                                          int rowHeight = 25);

struct WebsiteLayer;
struct SiteContext;
// The picture of the main view's current view and page (which must be page),
// recorded from its painters and drawn anew with the web buttons, saved as
// JPEG into the month folder, and its page with the link map; false when the
// folder, the picture or the page could not be written.
[[nodiscard]] bool RenderOverviewImages(WebsiteLayer& session, const SiteContext& site, int page);
