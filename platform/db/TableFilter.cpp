/*
 * Turns a filter text such as "Id > 5 and Nazwa = 'x'" into an SQL condition with ? placeholders
 * and the values to bind to them. TableFilter::parse runs the Parser, which knows the grammar but
 * no columns, so bad syntax throws there. toSql then walks the resulting tree against one table's
 * fields, and a name the table lacks throws only at that point. Values go into binds in the order
 * of their placeholders, and code that writes SQL here must keep that pairing. comparedColumn and
 * valueForColumn make a NULL compare like the zero or empty text it reads as.
 */
#include "platform/db/TableFilter.h"

#include "platform/system/Exception.h"

#include <QHash>

#include <cmath>

namespace tablestore {

// And and Or nodes use only left and right, both set; a Compare node leaves those null and uses
// the other members. Nodes are const once linked into a tree.
struct TableFilter::Node {
    enum Kind { And, Or, Compare } kind = Compare;
    std::shared_ptr<const Node> left, right;
    QString column;
    QString op;
    QVariant value;
    bool valueIsText = false;
    QString literal; // the number as written, for text columns
};

namespace {

// For Name and Text the brackets, outer quotes and doubled quotes are already resolved in text;
// the default kind End marks the end of the input.
struct Token {
    enum Kind { End, Name, Number, Text, Operator, Open, Close } kind = End;
    QString text;
};

// Recursive descent with one token of lookahead: m_token is the next token not yet consumed, and a
// parse method returns with m_token just past what it took.
class Parser {
public:
    // Reads the first token at once, so a filter starting with a bad character throws from the
    // constructor.
    explicit Parser(const QString& text) : m_text(text) { advance(); }

    std::shared_ptr<const TableFilter::Node> parseAll()
    {
        auto node = parseOr();
        // Leftover input is refused rather than ignored, for example a stray ")" or "Id = 1 Id =
        // 2".
        if (m_token.kind != Token::End)
            fail();
        return node;
    }

private:
    [[noreturn]] void fail() const { throw Exception(QStringLiteral("Błędny filtr: ") + m_text); }

    // Keywords arrive as ordinary Name tokens and match in any case; a quoted 'or' is a Text token
    // and so stays a value.
    bool isKeyword(const char* word) const
    {
        return m_token.kind == Token::Name && m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // "or" binds loosest because its operands are whole "and" chains: "a = 1 or b = 2 and c = 3"
    // becomes a = 1 or (b = 2 and c = 3). Long chains nest to the left, one level per operand,
    // which appendSql later flattens.
    std::shared_ptr<const TableFilter::Node> parseOr()
    {
        auto node = parseAnd();
        while (isKeyword("or")) {
            advance();
            auto joined = std::make_shared<TableFilter::Node>();
            joined->kind = TableFilter::Node::Or;
            joined->left = node;
            joined->right = parseAnd();
            node = joined;
        }
        return node;
    }

    std::shared_ptr<const TableFilter::Node> parseAnd()
    {
        auto node = parseFactor();
        while (isKeyword("and")) {
            advance();
            auto joined = std::make_shared<TableFilter::Node>();
            joined->kind = TableFilter::Node::And;
            joined->left = node;
            joined->right = parseFactor();
            node = joined;
        }
        return node;
    }

    // Accepts a parenthesised expression or exactly column, operator, literal; the column has to
    // be on the left.
    std::shared_ptr<const TableFilter::Node> parseFactor()
    {
        if (m_token.kind == Token::Open) {
            advance();
            auto node = parseOr();
            if (m_token.kind != Token::Close)
                fail();
            advance();
            return node;
        }
        if (m_token.kind != Token::Name || isKeyword("and") || isKeyword("or"))
            fail();
        auto node = std::make_shared<TableFilter::Node>();
        node->column = m_token.text;
        advance();
        if (m_token.kind != Token::Operator)
            fail();
        node->op = m_token.text;
        advance();
        if (m_token.kind == Token::Number) {
            node->literal = m_token.text;
            bool isInt = false;
            // "05" gives the integer 5, while "1.5" or a number too large for qint64 fails here
            // and is kept as a double.
            const qint64 whole = m_token.text.toLongLong(&isInt);
            node->value = isInt ? QVariant(whole) : QVariant(m_token.text.toDouble());
        } else if (m_token.kind == Token::Text) {
            node->value = m_token.text;
            node->valueIsText = true;
        } else {
            fail();
        }
        advance();
        return node;
    }

    void advance()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        // The reset token has kind End, so running out of input needs no further work and repeated
        // calls there stay at End.
        m_token = Token();
        if (m_pos >= m_text.size())
            return;
        const QChar ch = m_text.at(m_pos);
        if (ch == '(' || ch == ')') {
            m_token.kind = ch == '(' ? Token::Open : Token::Close;
            ++m_pos;
        } else if (ch == '\'') {
            readText();
        } else if (ch == '[') {
            // Brackets allow names with spaces or other characters a bare name can't hold; the
            // name ends at the first "]", as there is no escape for it.
            const int close = m_text.indexOf(']', m_pos + 1);
            if (close < 0)
                fail();
            m_token.kind = Token::Name;
            m_token.text = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
        } else if (ch == '=' || ch == '<' || ch == '>') {
            readOperator();
        } else if (ch.isDigit() || ch == '-' || ch == '+' || ch == '.') {
            readNumber();
        } else if (ch.isLetter() || ch == '_') {
            const int start = m_pos;
            while (m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == '_'))
                ++m_pos;
            m_token.kind = Token::Name;
            m_token.text = m_text.mid(start, m_pos - start);
        } else {
            fail();
        }
    }

    // Reads a quoted text in which two quotes stand for one: 'a''b' yields a'b. Input ending
    // before the closing quote throws.
    void readText()
    {
        QString value;
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size())
                fail();
            const QChar ch = m_text.at(m_pos++);
            if (ch == '\'') {
                if (m_pos < m_text.size() && m_text.at(m_pos) == '\'') {
                    value += '\'';
                    ++m_pos;
                    continue;
                }
                break;
            }
            value += ch;
        }
        m_token.kind = Token::Text;
        m_token.text = value;
    }

    void readOperator()
    {
        const QChar ch = m_text.at(m_pos++);
        QString op(ch);
        if (m_pos < m_text.size()) {
            const QChar next = m_text.at(m_pos);
            // Takes the two-character operators whole; otherwise "<=" would split into "<" and
            // "=", and parseFactor would refuse the second where it expects a value.
            if ((ch == '<' && (next == '=' || next == '>')) || (ch == '>' && next == '=')) {
                op += next;
                ++m_pos;
            }
        }
        m_token.kind = Token::Operator;
        m_token.text = op;
    }

    void readNumber()
    {
        const int start = m_pos;
        if (m_text.at(m_pos) == '-' || m_text.at(m_pos) == '+')
            ++m_pos;
        // The scan is loose and the conversion below decides: "1.2.3" is taken as one token and
        // then refused, as are "-" and "1e", while ".5" passes.
        bool digits = false;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == '.')) {
            digits = digits || m_text.at(m_pos).isDigit();
            ++m_pos;
        }
        if (m_pos < m_text.size() && (m_text.at(m_pos) == 'e' || m_text.at(m_pos) == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text.at(m_pos) == '-' || m_text.at(m_pos) == '+'))
                ++m_pos;
            while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
                ++m_pos;
        }
        m_token.kind = Token::Number;
        m_token.text = m_text.mid(start, m_pos - start);
        bool ok = false;
        m_token.text.toDouble(&ok);
        if (!digits || !ok)
            fail();
    }

    QString m_text;
    int m_pos = 0;
    Token m_token;
};

QString sqlOperator(const QString& op)
{
    return op == QLatin1String("<>") ? QStringLiteral("<>") : op;
}

// Declared ahead because appendTerm and appendSql call each other for nested expressions.
void appendSql(const TableFilter::Node& node, const QString& text, const std::vector<FieldInfo>& fields,
               const FieldIndex& index, QString& sql, std::vector<QVariant>& binds);

// Flattens nested nodes of one kind into their operands in written order. "a or b or (c and d)"
// gives three operands, the last being the whole And node.
void collectChain(const TableFilter::Node& node, TableFilter::Node::Kind kind,
                  std::vector<const TableFilter::Node*>& operands)
{
    if (node.kind != kind) {
        operands.push_back(&node);
        return;
    }
    collectChain(*node.left, kind, operands);
    collectChain(*node.right, kind, operands);
}

// The result is also used as a position in fields, so index and fields must describe the same
// columns in the same order.
int columnOf(const TableFilter::Node& node, const QString& text, const FieldIndex& index)
{
    const int column = index.find(node.column);
    if (column < 0)
        throw Exception(QStringLiteral("Błędny filtr: ") + text + QStringLiteral(" (nie ma pola ") + node.column + ')');
    return column;
}

// The value a comparison binds, in the column's own type.
QVariant boundValue(const TableFilter::Node& node, const FieldInfo& field)
{
    if (!node.valueIsText && (field.type == ftString || field.type == ftMemo))
        return valueForColumn(field, node.literal); // "Kod = 05" compares the text as written
    return valueForColumn(field, node.value);
}

// One operand of a chain: a sub-expression, or the "=" comparisons of an "or" chain on one column.
struct ChainTerm {
    // Either node is set and the rest is unused, or node is null, column is valid and equals holds
    // at least one comparison. The pointers borrow from the filter's tree, which must outlive the
    // term.
    const TableFilter::Node* node = nullptr;
    int column = -1;
    std::vector<const TableFilter::Node*> equals;
};

// Groups "=" comparisons only under Or, where order doesn't affect the result: "Id = 1 or Nazwa =
// 'x' or Id = 2" gives the term Id with 1 and 2, then the term Nazwa. Under And each operand keeps
// its own term.
std::vector<ChainTerm> chainTerms(const std::vector<const TableFilter::Node*>& operands, TableFilter::Node::Kind kind,
                                  const QString& text, const FieldIndex& index)
{
    std::vector<ChainTerm> terms;
    // Holds positions rather than pointers, because push_back may move the terms.
    QHash<int, size_t> termOfColumn;
    for (const TableFilter::Node* operand : operands) {
        const bool equality = kind == TableFilter::Node::Or && operand->kind == TableFilter::Node::Compare
            && operand->op == QLatin1String("=");
        if (!equality) {
            terms.push_back({operand, -1, {}});
            continue;
        }
        const int column = columnOf(*operand, text, index);
        auto found = termOfColumn.find(column);
        if (found == termOfColumn.end()) {
            found = termOfColumn.insert(column, terms.size());
            terms.push_back({nullptr, column, {}});
        }
        terms[*found].equals.push_back(operand);
    }
    return terms;
}

void appendTerm(const ChainTerm& term, const QString& text, const std::vector<FieldInfo>& fields,
                const FieldIndex& index, QString& sql, std::vector<QVariant>& binds)
{
    if (term.node) {
        appendSql(*term.node, text, fields, index, sql, binds);
        return;
    }
    // Many ids of one column are looked up in one IN, not compared one by one on every row.
    const FieldInfo& field = fields[size_t(term.column)];
    // An integer column gives 0 here. "Id = 0 or Id = 5" therefore has to let NULL rows through
    // and keeps the ifnull, while "Id = 1 or Id = 2" can use the bare column.
    const QVariant nullReading = valueForColumn(field, QVariant());
    bool nullMatches = false;
    for (const TableFilter::Node* node : term.equals) {
        binds.push_back(boundValue(*node, field));
        nullMatches = nullMatches || binds.back() == nullReading;
    }
    if (term.equals.size() == 1) {
        sql += comparedColumn(field) + QStringLiteral(" = ?");
        return;
    }
    // Without the value a NULL reads as, the bare column gives the same rows and is looked up faster.
    sql += (nullMatches ? comparedColumn(field) : quoteIdentifier(field.name)) + QStringLiteral(" IN (?");
    for (size_t i = 1; i < term.equals.size(); ++i)
        sql += QLatin1String(",?");
    sql += ')';
}

// Writes the half-open range from..to, which must not be empty, by halving it: three terms become
// (t0 OR (t1 OR t2)), and a thousand nest about ten deep. The parentheses also keep an Or chain
// together inside an And.
void appendBalanced(const std::vector<ChainTerm>& terms, size_t from, size_t to, TableFilter::Node::Kind kind,
                    const QString& text, const std::vector<FieldInfo>& fields, const FieldIndex& index, QString& sql,
                    std::vector<QVariant>& binds)
{
    if (to - from == 1) {
        appendTerm(terms[from], text, fields, index, sql, binds);
        return;
    }
    const size_t middle = from + (to - from) / 2;
    sql += '(';
    appendBalanced(terms, from, middle, kind, text, fields, index, sql, binds);
    sql += kind == TableFilter::Node::And ? QLatin1String(" AND ") : QLatin1String(" OR ");
    appendBalanced(terms, middle, to, kind, text, fields, index, sql, binds);
    sql += ')';
}

void appendSql(const TableFilter::Node& node, const QString& text, const std::vector<FieldInfo>& fields,
               const FieldIndex& index, QString& sql, std::vector<QVariant>& binds)
{
    if (node.kind != TableFilter::Node::Compare) {
        // Long chains ("Id_profil = 1 or Id_profil = 2 or ...") are written as a balanced tree,
        // since SQLite refuses expressions nested a thousand deep.
        std::vector<const TableFilter::Node*> operands;
        collectChain(node, node.kind, operands);
        const std::vector<ChainTerm> terms = chainTerms(operands, node.kind, text, index);
        appendBalanced(terms, 0, terms.size(), node.kind, text, fields, index, sql, binds);
        return;
    }
    // Reached for a comparison standing alone or not grouped by chainTerms, such as "Id > 5",
    // which becomes ifnull(Id,0) > ? with 5 bound.
    const FieldInfo& field = fields[size_t(columnOf(node, text, index))];
    sql += comparedColumn(field) + ' ' + sqlOperator(node.op) + QStringLiteral(" ?");
    binds.push_back(boundValue(node, field));
}

} // namespace

// Blank text is valid and leaves the filter without a root, which toSql turns into an empty
// condition. The text is kept for the error message about an unknown column.
TableFilter TableFilter::parse(const QString& text)
{
    TableFilter filter;
    filter.m_text = text;
    if (!text.trimmed().isEmpty())
        filter.m_root = Parser(text).parseAll();
    return filter;
}

// Appends to binds without clearing it, so values already there keep their places before the
// filter's own.
QString TableFilter::toSql(const std::vector<FieldInfo>& fields, const FieldIndex& index,
                           std::vector<QVariant>& binds) const
{
    if (!m_root)
        return QString();
    QString sql;
    appendSql(*m_root, m_text, fields, index, sql, binds);
    return sql;
}

// Plain SQL comparisons with NULL are never true, so without ifnull a NULL number would be missed
// by "= 0" and by "<> 5". The ftAutoInc column stays bare, which leaves an index on it usable.
QString comparedColumn(const FieldInfo& field)
{
    const QString name = quoteIdentifier(field.name);
    switch (field.type) {
    case ftAutoInc: return name;
    case ftString:
    case ftMemo: return QStringLiteral("ifnull(%1,'')").arg(name);
    default: return QStringLiteral("ifnull(%1,0)").arg(name);
    }
}

// Converts a value to the type its column is compared in. A value that can't be converted, such as
// the text "abc" for a number column, comes back unchanged instead of throwing.
QVariant valueForColumn(const FieldInfo& field, const QVariant& value)
{
    switch (field.type) {
    case ftString:
    case ftMemo:
        if (value.isNull())
            return QString(QLatin1String(""));
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 becomes "0.3", not
        // "0.30000000000000004".
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble(), 'g', 15);
        return value.toString();
    case ftFloat: {
        bool ok = false;
        const double number = value.isNull() ? 0.0 : value.toDouble(&ok);
        return value.isNull() || ok ? QVariant(number) : value;
    }
    case ftAutoInc:
    case ftInteger:
    case ftBoolean: {
        if (value.isNull())
            return QVariant(qint64(0));
        if (value.typeId() == QMetaType::Double) {
            // Only a whole number within the range of qint64 may be converted to one.
            const double number = value.toDouble();
            // The limit lies just under 2^63, about 9.223e18, past which the cast is undefined in
            // C++. 5.0 becomes the integer 5, while 5.5 stays a double so that "Id > 5.5" isn't
            // rounded.
            const bool whole = std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.2e18;
            return whole ? QVariant(qint64(number)) : QVariant(number);
        }
        // Text and other types try a whole number first, then a double: "7" gives 7 and "2.5"
        // gives 2.5.
        bool ok = false;
        const qint64 whole = value.toLongLong(&ok);
        if (ok)
            return whole;
        const double number = value.toString().toDouble(&ok);
        return ok ? QVariant(number) : value;
    }
    case ftUnknown: break;
    }
    return value;
}

} // namespace tablestore
