#pragma once

#include "controls/CellText.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What the user looks for in a console: text as shown, bytes given as hex digit pairs ("01 03",
// found wherever those bytes arrived), or a regular expression over the text as shown.
struct FindQuery {
    enum class Kind : std::uint8_t { Text, Bytes, Expression };

    Kind kind = Kind::Text;
    QString text;                  // Text: as typed
    QByteArray bytes;              // Bytes: the bytes; Text: its code page 949 bytes
    QRegularExpression expression; // Expression

    // The query, or why the pattern cannot be one (a hex pair that is not one, a bad expression).
    struct Parsed;
    [[nodiscard]] static Parsed parse(Kind kind, const QString& pattern);
};

struct FindQuery::Parsed {
    std::optional<FindQuery> query;
    QString error;
};

// Rows of a console laid end to end so that a match may run across row ends: the text as shown
// (a row that ends, rather than wraps, ends in a line end) and the bytes the cells stand for (a
// pair of hex digit cells is its byte, other characters their code page 949 bytes).
class SearchText {
public:
    void addRow(qint64 row, std::span<const CrtTextModel::Cell> cells, bool continues);
    [[nodiscard]] std::vector<CellSpan> find(const FindQuery& query) const;

private:
    // Where a character or a byte shows: its row (from the first added), column and width.
    struct Place {
        std::int32_t row;
        std::int16_t column;
        std::int16_t width;
    };
    [[nodiscard]] CellSpan spanOf(const std::vector<Place>& places, qsizetype from, qsizetype to) const;

    qint64 m_firstRow = 0;
    bool m_any = false;
    QString m_text;
    std::vector<Place> m_textAt;
    QByteArray m_bytes;
    std::vector<Place> m_byteAt;
};

// Every match of the query in the rows a history keeps, in reading order.
[[nodiscard]] std::vector<CellSpan> findInRows(const CrtHistory& rows, const FindQuery& query);
