#pragma once

#include "timeline/PcapngExport.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TimelineColours;
class TimelineModel;

// The window of the timeline: both panels' frames in one table, a filter above it, the export
// below. It follows new rows unless the user scrolled back, as the panels' views do. The model is
// the caller's and outlives the window; entries keep coming to it while the window is closed.
class TimelineWindow : public QDialog {
    Q_OBJECT
public:
    explicit TimelineWindow(TimelineModel& model, QWidget* parent = nullptr);

    // What the export tells Wireshark each panel's frames are (a panel that decodes Modbus RTU).
    void setExportOptions(const PcapngExport::Options& options) { m_exportOptions = options; }
    // Writes the rows shown to the file, whole or not at all; throws PlatformError when it cannot.
    void exportTo(const QString& path) const;

    [[nodiscard]] QTableView* table() const { return m_table; }
    [[nodiscard]] bool following() const { return m_following; }

private:
    // Bytes the hex and text columns are sized for.
    static constexpr int shownBytes = 13;

    void fitColumns();
    void applyFilter();
    void askAndExport();
    void showDropped(qint64 total);
    void keepFollowing();
    void holdAfterDrop(int removed);
    [[nodiscard]] QFileDialog* exportDialog();

    TimelineModel& m_model;
    TimelineColours* m_colours;
    QCheckBox* m_panelA;
    QCheckBox* m_panelB;
    QCheckBox* m_rx;
    QCheckBox* m_tx;
    QComboBox* m_match;
    QLineEdit* m_needle;
    QTableView* m_table;
    QLabel* m_dropped;
    QPushButton* m_export;
    // Built the first time it is asked for: a file dialog costs more than the rest of the window.
    QPointer<QFileDialog> m_exportDialog;
    PcapngExport::Options m_exportOptions;
    bool m_following = true;
    // Where the view stood before rows went.
    int m_heldAt = 0;
};
