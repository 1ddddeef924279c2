#pragma once

#include "ProgramFolder.h"

#include <QByteArray>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class ActionList;
class HexDumpStream;
class IniFile;
class QComboBox;

namespace Ui {
class TfrmMonitor;
}

// One monitor panel: a serial or TCP link, its receive views, the send editor and the frame it
// sends. The main window shows two of them, told apart by Tag.
class TfrmMonitor : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
public:
    explicit TfrmMonitor(QWidget* parent = nullptr);
    ~TfrmMonitor() override;

    [[nodiscard]] int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Once, after the panel is placed: sets up state and controls and loads the settings.
    // otherPanel is the second panel of the window, whose port this one must not take.
    void InitMonitor(const ProgramFolder& programFolder, TfrmMonitor* otherPanel = nullptr);
    // Once, when the window closes: closes the links and saves the send text and slots.
    void SaveSettings();

    void ClearAll();
    void ClearHexView();
    void ClearSnap();

    [[nodiscard]] Ui::TfrmMonitor* controls() const { return ui.get(); }

private:
    void LoadSettings();
    void ApplyIdentity();
    void SetUpCheckSumGrid();
    void SetUpProtocolBoxes();
    void SetUpSnapGrid();
    [[nodiscard]] QByteArray IniSection() const;
    [[nodiscard]] IniFile Ini() const;

    std::unique_ptr<Ui::TfrmMonitor> ui;
    ActionList* m_actions;
    int m_tag = 0;
    std::optional<ProgramFolder> m_programFolder;
    TfrmMonitor* m_otherPanel = nullptr;

    // The panel's state, by the names the rest of the program knows them.
    qint32 PortNumber = 0;
    qint32 ShortCount = 0;
    qint32 LongCount = 0;
    QByteArray HexPart;
    std::array<QComboBox*, 5> ProtocolBoxes {};
    QByteArray SendData;
    QByteArray HexLine;
    std::unique_ptr<HexDumpStream> HexStream;
    qint32 HexLineCount = 0;
    qint32 HexAddress = 0;
    quint32 SendItemNo = 1;
    qint32 SnapCol = 1;
};
