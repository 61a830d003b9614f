#pragma once

#include <QString>
#include <QStringList>

#include "fe/File.h"

struct Project;

// The longest text one record of the project file holds, in UTF-16 units. A longer text could not be
// written: every later save of the project would fail. Every field that ends up in the project is bound
// to it where it is entered, and the document cuts what still comes in longer (CutOverlongTexts).
inline constexpr int kMaxStoredTextUnits = fe::File::MaxTextUnits;

// The prefix and the suffix of a map's photo numbers each take at most this many units, so that a number
// text made of them (prefix, up to ten digits, suffix) still fits a record.
inline constexpr int kMaxNumberAffixUnits = (kMaxStoredTextUnits - 10) / 2;

// The text cut to at most `units` UTF-16 units, never between the two halves of a surrogate pair.
QString CutToUnits(const QString& text, int units = kMaxStoredTextUnits);

// The user's name of every text of the project that is longer than a record holds, in the order of
// the file ("位置図「現場A」の写真 P3 のコメント", "表紙のタイトル", ...); empty when every text fits.
QStringList OverlongTexts(const Project& project);

// Cuts every text of the project that is longer than a record holds to kMaxStoredTextUnits (CutToUnits)
// and names each field it cut, as OverlongTexts does; empty when every text fits. Also drops, from every
// text, each half of a surrogate pair that stands without its other half (fe::WithoutLoneSurrogates), so
// that no stored text ever holds half a character; such a drop is not named.
QStringList CutOverlongTexts(Project& project);

// The sentence that tells the user a field takes no more than `units` (a record's worth unless the field
// shares its record with others): "「<field>」に入力できるのは7999文字までです。".
QString TextLimitMessage(const QString& field, int units = kMaxStoredTextUnits);
