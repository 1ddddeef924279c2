#pragma once

#include <QCoreApplication>
#include <QTranslator>

// A translation, installed while the object lives, that puts "EN " before every text of the panel's
// context: a test sees which texts go through translation and that nothing depends on them.
class MarkedTranslation : public QTranslator {
public:
    MarkedTranslation() { QCoreApplication::installTranslator(this); }
    ~MarkedTranslation() override { QCoreApplication::removeTranslator(this); }

    static QString marked(const QString& text) { return QStringLiteral("EN ") + text; }

    [[nodiscard]] QString translate(const char* context, const char* source, const char*,
                                    int) const override {
        return qstrcmp(context, "TfrmMonitor") == 0 ? marked(QString::fromUtf8(source)) : QString();
    }
    [[nodiscard]] bool isEmpty() const override { return false; }
};
