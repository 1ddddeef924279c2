#pragma once

#include "framing/FramingSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// The receive framing's settings: how frames end, the delimiters or the length field, the bound
// and the decoder.
class FramingDialog : public QDialog {
    Q_OBJECT
public:
    FramingDialog(const FramingSettings& settings, QWidget* parent);

    [[nodiscard]] FramingSettings settings() const;

private:
    void showModeFields();

    FramingSettings m_base; // what the dialog does not show is kept as it was
    QComboBox* m_mode;
    QLineEdit* m_gap;
    QLineEdit* m_start;
    QLineEdit* m_end;
    QSpinBox* m_lengthOffset;
    QComboBox* m_lengthSize;
    QCheckBox* m_lengthBigEndian;
    QCheckBox* m_lengthWholeFrame;
    QSpinBox* m_lengthExtra;
    QSpinBox* m_limit;
    QComboBox* m_decoder;
};

// Asks for the framing settings, given those in use; nothing when cancelled.
[[nodiscard]] std::optional<FramingSettings> askFramingSettings(QWidget* owner,
                                                                const FramingSettings& settings);
