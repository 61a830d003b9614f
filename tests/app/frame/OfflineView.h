#pragma once

// The frame's real main view put in the centre of a PhotoFrame, on a tile site where nothing answers (no
// tile ever leaves the machine) with its cache in the test's folder.
#include "PhotoFrameFixture.h"
#include "app/frame/MainFrameViewHost.h"
#include "app/view/TavrelView.h"

inline CTavrelView* InstallOfflineView(PhotoFrame& f)
{
    fe::geo::TileSite site;
    site.SetBuiltIn(QStringLiteral("/t"), QStringLiteral(".png"), 2, 18, false, QStringLiteral("標準地図"));
    site.baseUrl = QStringLiteral("http://127.0.0.1:9");
    f.settings.tileSites = {site, site, site};
    f.settings.tileCacheFolder = f.temp.file("cache");
    auto* view = new CTavrelView(f.document, f.frame->MainViewHost());
    app::InstallMainView(*f.frame, view);
    return view;
}
