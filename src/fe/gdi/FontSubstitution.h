#pragma once

#include <QString>
#include <QStringList>

namespace fe::gdi {

// Maps the Windows Japanese faces the program names ("ＭＳ ゴシック", "メイリオ", ...) to the IPA
// fonts. Call once at start-up, before any widget or drawer picks a font.
void InstallFontSubstitutions();

// The IPA faces that stand in for a Windows face, the one of the same pitch first; empty for a face
// the program does not substitute.
QStringList StandInFaces(const QString& face);

}  // namespace fe::gdi
