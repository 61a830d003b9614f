#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace fe {

// Conversion between the program's texts and the Japanese Windows code page 932, which files handed
// to CAD programs and older tools expect. It covers the vendor characters (①, ㈱, ...) and half-width
// kana; characters that look alike in the Japanese standards (〜 and ～, − and －) map to the same byte
// pair, as the Windows code page does.

// Each character that has no code in CP932 (emoji, most non-Japanese scripts, lone surrogates)
// becomes one '?'; *ok is then false, else true.
QByteArray ToCp932(const QString& text, bool* ok = nullptr);

// Each byte that does not start a valid CP932 character, and a truncated lead byte at the end,
// becomes U+FFFD; *ok is then false, else true.
QString FromCp932(const QByteArray& bytes, bool* ok = nullptr);

// Decodes texts one after another as FromCp932 does, with one conversion descriptor for them all: a reader
// that decodes a file line by line would otherwise open a descriptor for each line, which costs far more
// than converting the line. Each text is decoded on its own (nothing carries over from the one before).
// One decoder serves one thread.
class Cp932Decoder
{
public:
    Cp932Decoder();
    ~Cp932Decoder();
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    QString Decode(QByteArrayView bytes, bool* ok = nullptr);

private:
    void* m_cd;  // the iconv descriptor, (void*)-1 when it could not be opened
};

// The number of bytes ToCp932 gives for the text (unconvertible characters count 1).
int Cp932ByteCount(const QString& text);

}  // namespace fe
