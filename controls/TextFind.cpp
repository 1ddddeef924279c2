#include "controls/TextFind.h"

#include "platform/CodePage949.h"

#include <QCoreApplication>
#include <QStringView>
#include <unordered_map>

using Part = CrtTextModel::Part;

FindQuery::Parsed FindQuery::parse(Kind kind, const QString& pattern) {
    FindQuery query;
    query.kind = kind;
    switch (kind) {
    case Kind::Text:
        if (pattern.isEmpty())
            return {std::nullopt, {}};
        query.text = pattern;
        query.bytes = CodePage949::fromUnicode(pattern);
        break;
    case Kind::Bytes: {
        QString digits = pattern;
        digits.remove(QLatin1Char(' '));
        if (digits.isEmpty())
            return {std::nullopt, {}};
        if (digits.size() % 2 != 0)
            return {std::nullopt, QCoreApplication::translate("TextFind", "16진수는 두 자리씩 적으십시오")};
        for (qsizetype at = 0; at < digits.size(); at += 2) {
            bool ok = false;
            const uint byte = digits.mid(at, 2).toUInt(&ok, 16);
            if (!ok)
                return {
                    std::nullopt,
                    QCoreApplication::translate("TextFind", "16진수가 아닙니다: %1").arg(digits.mid(at, 2))};
            query.bytes += char(byte);
        }
        break;
    }
    case Kind::Expression:
        if (pattern.isEmpty())
            return {std::nullopt, {}};
        query.expression = QRegularExpression(pattern);
        if (!query.expression.isValid())
            return {std::nullopt, query.expression.errorString()};
        break;
    }
    return {query, {}};
}

void SearchText::addRow(qint64 row, std::span<const CrtTextModel::Cell> list, bool continues) {
    if (!m_any) {
        m_firstRow = row;
        m_any = true;
    }
    const auto relative = std::int32_t(row - m_firstRow);
    static thread_local std::unordered_map<char16_t, QByteArray> wideBytes;
    qsizetype textEnd = m_text.size();
    for (std::size_t c = 0; c < list.size(); ++c) {
        const CrtTextModel::Cell& cell = list[c];
        const auto column = std::int16_t(c);
        if (cell.part == Part::RightHalf)
            continue;
        const bool wide = cell.part == Part::LeftHalf;
        const char16_t ch = cell.part == Part::Empty ? u' ' : cell.ch;
        m_text += QChar(ch);
        m_textAt.push_back({relative, column, std::int16_t(wide ? 2 : 1)});
        if (ch != u' ')
            textEnd = m_text.size();
        if (cell.digit && c + 1 < list.size() && list[c + 1].digit) {
            const int high = CellText::hexDigit(ch);
            const char16_t lowChar = list[c + 1].ch;
            const int low = CellText::hexDigit(lowChar);
            if (high >= 0 && low >= 0) {
                const int byte = high * 16 + low;
                m_text += QChar(lowChar);
                m_textAt.push_back({relative, std::int16_t(c + 1), 1});
                m_bytes += char(byte);
                m_byteAt.push_back({relative, column, 2});
                ++c;
                textEnd = m_text.size();
                continue;
            }
        }
        if (ch < 0x80) {
            m_bytes += char(ch);
            m_byteAt.push_back({relative, column, 1});
            continue;
        }
        auto found = wideBytes.find(ch);
        if (found == wideBytes.end())
            found = wideBytes.emplace(ch, CodePage949::fromUnicode(QString(QChar(ch)))).first;
        for (const char byte : found->second) {
            m_bytes += byte;
            m_byteAt.push_back({relative, column, std::int16_t(wide ? 2 : 1)});
        }
    }
    if (!continues) {
        // Trailing blanks of a row that ends are no text of it.
        m_text.truncate(textEnd);
        m_textAt.resize(std::size_t(textEnd));
        m_text += QLatin1Char('\n');
        m_textAt.push_back({relative, std::int16_t(list.size()), 0});
    }
}

CellSpan SearchText::spanOf(const std::vector<Place>& places, qsizetype from, qsizetype to) const {
    const Place& first = places[std::size_t(from)];
    const Place& last = places[std::size_t(to - 1)];
    return {{m_firstRow + first.row, first.column}, {m_firstRow + last.row, last.column + last.width}};
}

std::vector<CellSpan> SearchText::find(const FindQuery& query) const {
    std::vector<CellSpan> found;
    switch (query.kind) {
    case FindQuery::Kind::Text: {
        const QStringView text(m_text);
        for (qsizetype at = text.indexOf(query.text); at >= 0;
             at = text.indexOf(query.text, at + query.text.size()))
            found.push_back(spanOf(m_textAt, at, at + query.text.size()));
        break;
    }
    case FindQuery::Kind::Bytes: {
        const QByteArrayView bytes(m_bytes);
        for (qsizetype at = bytes.indexOf(query.bytes); at >= 0;
             at = bytes.indexOf(query.bytes, at + query.bytes.size()))
            found.push_back(spanOf(m_byteAt, at, at + query.bytes.size()));
        break;
    }
    case FindQuery::Kind::Expression:
        for (auto matches = query.expression.globalMatch(m_text); matches.hasNext();) {
            const QRegularExpressionMatch match = matches.next();
            if (match.capturedLength() > 0)
                found.push_back(spanOf(m_textAt, match.capturedStart(), match.capturedEnd()));
        }
        break;
    }
    return found;
}

std::vector<CellSpan> findInRows(const CrtHistory& rows, const FindQuery& query) {
    SearchText text;
    CrtRow row;
    for (qint64 r = rows.oldestRow(); r < rows.endRow(); ++r) {
        rows.row(r, row);
        text.addRow(r, row.cells, row.continues);
    }
    return text.find(query);
}
