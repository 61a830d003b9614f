#pragma once

#include <QString>

// What the help picture of the main view (メインビュー操作) says of moving and zooming the map, kept
// beside the view whose mouse, wheel and key handlers do what it says: the middle button's drag pans,
// the wheel (a touchpad's two-finger stroke sends the same) zooms about the pointer, the arrow keys
// zoom the web maps. A left drag edits marks and frames and never pans, so a pointer without a middle
// button reaches another place by zooming out and in again over it.
namespace app {

inline QString MapPanHelp()
{
    return QStringLiteral("地図の移動：中ボタン（ホイール）を押したままドラッグします。"
                          "中ボタンがないときは、縮小してから、行き先にポインタを置いて拡大します。");
}

inline QString MapZoomHelp()
{
    return QStringLiteral("拡大・縮小：ホイール（タッチパッドでは2本指の上下）で、ポインタの所を中心に。"
                          "地理院地図では↑↓キーでも拡大・縮小します。");
}

}  // namespace app
