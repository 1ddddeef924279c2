#pragma once

#include <QStringView>
#include <memory>
#include <optional>

class QTranslator;

// The languages the interface speaks. Korean is the one the program is written in, so it needs
// no translation; English comes from the embedded kestrum_en.qm.
enum class InterfaceLanguage { Korean, English };

// "ko" or "en", as the INI file and the command line spell them; none for anything else.
[[nodiscard]] std::optional<InterfaceLanguage> interfaceLanguageNamed(QStringView code);

// Puts the language's translation in front of every tr() of the application for as long as it
// lives. Raises PlatformError when the embedded translation cannot be loaded.
class InterfaceTranslation {
public:
    explicit InterfaceTranslation(InterfaceLanguage language);
    ~InterfaceTranslation();
    InterfaceTranslation(const InterfaceTranslation&) = delete;
    InterfaceTranslation& operator=(const InterfaceTranslation&) = delete;

private:
    std::unique_ptr<QTranslator> m_translator;
};
