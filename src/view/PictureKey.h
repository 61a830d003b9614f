#pragma once

#include <QByteArray>
#include <QString>
#include <cstring>
#include <type_traits>

namespace locmap {

// The bytes of plain values and texts laid end to end: the key under which a drawn picture is kept, so that
// equal keys mean the picture would be drawn the same. A text is stored with its length, so that two texts
// can never run into each other.
class PictureKey
{
public:
    explicit PictureKey(qsizetype expectedBytes) { m_bytes.reserve(expectedBytes); }

    template <typename T>
    void Put(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
        m_bytes.append(reinterpret_cast<const char*>(&value), qsizetype(sizeof(T)));
    }
    void Put(const QString& text)
    {
        Put(text.size());
        m_bytes.append(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
    }
    void PutBytes(const QByteArray& bytes) { m_bytes.append(bytes); }

    QByteArray Take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

}  // namespace locmap
