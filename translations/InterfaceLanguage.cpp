#include "translations/InterfaceLanguage.h"

#include "platform/PlatformError.h"

#include <QCoreApplication>
#include <QTranslator>

std::optional<InterfaceLanguage> interfaceLanguageNamed(QStringView code) {
    if (code == u"ko")
        return InterfaceLanguage::Korean;
    if (code == u"en")
        return InterfaceLanguage::English;
    return std::nullopt;
}

InterfaceTranslation::InterfaceTranslation(InterfaceLanguage language) {
    if (language == InterfaceLanguage::Korean)
        return;
    m_translator = std::make_unique<QTranslator>();
    if (!m_translator->load(QStringLiteral(":/i18n/kestrum_en.qm")))
        throw PlatformError(QStringLiteral("The English interface is missing from this build."));
    QCoreApplication::installTranslator(m_translator.get());
}

// The translator takes itself out of the application when it is destroyed.
InterfaceTranslation::~InterfaceTranslation() = default;
