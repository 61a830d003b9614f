#pragma once

#include <QTranslator>

namespace app {

// The program's own Japanese for the texts of Qt's dialogs that Qt's Japanese translation leaves in
// English (the file dialog's kinds of entry: "Folder", "Drive", ...). Installed after Qt's translation,
// it is asked first and answers only the texts it holds.
class QtJapaneseTexts final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

}  // namespace app
