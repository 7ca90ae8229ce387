/*
 * Rewrites one local-SQL text so that SQLite can run it over table files attached as schemas. The
 * text is cut into tokens that together hold every character of it, and the edits are noted on the
 * tokens: text put ahead, a replacement, or a mark to leave one out. Tokens are not inserted or
 * removed, so the indices of the non-space tokens stay good through the single forward pass that
 * finds table names, added column types and ORDER BY terms. The pass also collects the files, and
 * a file's place in that list is the number in its schema name. Joining the tokens gives the final
 * SQL.
 */
#include "platform/db/LocalSql.h"
#include "platform/db/TableStorage.h"

#include "platform/system/Exception.h"
#include "platform/system/Paths.h"

#include <QFileInfo>

#include <algorithm>

#include <vector>

namespace tablestore {

namespace {

// A piece of the text with the edits made to it. An SQL comment counts as Space, so the scan
// passes over it while it still reaches the output.
struct Token {
    enum Kind { Space, Word, QuotedName, Text, Number, Symbol } kind = Space;
    QString text;
    QString before;   // inserted ahead of the token
    QString replaced; // when set, written in place of the token
    bool dropped = false;
};

// Letters are judged by Unicode, so a name with Polish letters is one word even without quotes.
bool isWordStart(QChar ch)
{
    return ch.isLetter() || ch == '_';
}
// Digits and $ may follow but not start a word: Zagr_5 is one token, while 5order is a number and
// then a word.
bool isWordPart(QChar ch)
{
    return ch.isLetterOrNumber() || ch == '_' || ch == '$';
}

// Each branch moves i past what it recognises before calling push, which takes the text from start
// up to i. A branch that left i in place would loop forever.
std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> tokens;
    int i = 0;
    const int n = int(s.size());
    auto push = [&](Token::Kind kind, int start) { tokens.push_back({kind, s.mid(start, i - start), {}, {}, false}); };
    while (i < n) {
        const int start = i;
        const QChar ch = s.at(i);
        if (ch.isSpace()) {
            while (i < n && s.at(i).isSpace())
                ++i;
            push(Token::Space, start);
        } else if (ch == '-' && i + 1 < n && s.at(i + 1) == '-') {
            while (i < n && s.at(i) != '\n')
                ++i;
            push(Token::Space, start);
        } else if (ch == '/' && i + 1 < n && s.at(i + 1) == '*') {
            const int end = s.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment runs to the end of the text.
            i = end < 0 ? n : end + 2;
            push(Token::Space, start);
        } else if (ch == '\'' || ch == '"' || ch == '`' || ch == '[') {
            const QChar close = ch == '[' ? QChar(']') : ch;
            ++i;
            while (i < n) {
                if (s.at(i) == close) {
                    // A doubled quote stands for one quote inside the token, so 'it''s' stays
                    // whole. Square brackets have no such doubling: the first ] ends the name.
                    if (close != ']' && i + 1 < n && s.at(i + 1) == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(ch == '\'' ? Token::Text : Token::QuotedName, start);
        } else if (ch.isDigit() || (ch == '.' && i + 1 < n && s.at(i + 1).isDigit())) {
            while (i < n && (s.at(i).isDigit() || s.at(i) == '.'))
                ++i;
            // An e belongs to the number only when a digit follows, with or without a sign: 5e3
            // and 2e-4 are single numbers, 5else is 5 and the word else.
            if (i + 1 < n && (s.at(i) == 'e' || s.at(i) == 'E')
                && (s.at(i + 1).isDigit()
                    || ((s.at(i + 1) == '+' || s.at(i + 1) == '-') && i + 2 < n && s.at(i + 2).isDigit()))) {
                i += 2;
                while (i < n && s.at(i).isDigit())
                    ++i;
            }
            push(Token::Number, start);
        } else if (isWordStart(ch)) {
            while (i < n && isWordPart(s.at(i)))
                ++i;
            push(Token::Word, start);
        } else {
            ++i;
            if (i < n) {
                const QString two = s.mid(start, 2);
                if (two == QLatin1String("<=") || two == QLatin1String(">=") || two == QLatin1String("<>")
                    || two == QLatin1String("!=") || two == QLatin1String("||") || two == QLatin1String("=="))
                    ++i;
            }
            push(Token::Symbol, start);
        }
    }
    return tokens;
}

// Matches bare words only, ignoring case: a column quoted as "order" is a QuotedName and does not
// pass for a keyword.
bool is(const Token& t, const char* word)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isAnyOf(const Token& t, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (is(t, w))
            return true;
    return false;
}

// Words that can follow a table name without being its alias. In FROM Firma WHERE the next word
// must not pass for an alias, or the table would be left without one; in FROM Firma f the f is an
// alias because it is not listed here.
const std::initializer_list<const char*> kClauseWords = {
    "where",   "group", "order",   "having", "limit",  "union",  "except", "intersect", "window",
    "on",      "using", "set",     "join",   "left",   "right",  "inner",  "outer",     "cross",
    "natural", "full",  "indexed", "not",    "values", "select", "default"};

// Strips the quotes and halves doubled ones: 'a''b' gives a'b. Text that starts with none of the
// known quotes comes back unchanged.
QString unquote(const QString& text)
{
    if (text.size() >= 2) {
        const QChar first = text.front();
        if (first == '\'' || first == '"' || first == '`') {
            QString inner = text.mid(1, text.size() - 2);
            inner.replace(QString(2, first), QString(first));
            return inner;
        }
        if (first == '[')
            return text.mid(1, text.size() - 2);
    }
    return text;
}

// Good for one run: the tokens keep their edits and the file list grows, with nothing reset in
// between.
class Translator {
public:
    Translator(const QString& text, const QString& folder) : m_tokens(tokenize(text)), m_folder(folder) {}

    LocalSql run()
    {
        splitNumbersFromWords();
        for (size_t i = 0; i < m_tokens.size(); ++i)
            m_significant.push_back(i);
        m_significant.erase(std::remove_if(m_significant.begin(), m_significant.end(),
                                           [this](size_t k) { return m_tokens[k].kind == Token::Space; }),
                            m_significant.end());
        scan();
        LocalSql result;
        for (const Token& t : m_tokens) {
            result.sql += t.before;
            if (!t.dropped)
                result.sql += t.replaced.isNull() ? t.text : t.replaced;
        }
        result.files = m_files;
        return result;
    }

private:
    // Positions here count significant tokens. The range is not checked, so a look ahead has to
    // ask has() first.
    Token& sig(size_t k) { return m_tokens[m_significant[k]]; }
    bool has(size_t k) const { return k < m_significant.size(); }

    // Works on the full token list, where a Number directly before a Word means that nothing stood
    // between them. Among the significant tokens "5 order" and "5order" would look the same.
    void splitNumbersFromWords()
    {
        for (size_t i = 1; i < m_tokens.size(); ++i)
            if (m_tokens[i].kind == Token::Word && m_tokens[i - 1].kind == Token::Number)
                m_tokens[i].before = QStringLiteral(" ");
    }

    // depth counts open parentheses, fromDepths holds the depth of each FROM list still open, and
    // expectTable says that the next token names a table. In FROM Firma, Osoby WHERE a IN (1, 2)
    // the first comma is at depth 0, the depth on top of fromDepths, so a table follows; WHERE
    // pops that entry, and the second comma announces nothing.
    void scan()
    {
        int depth = 0;
        std::vector<int> fromDepths;
        bool expectTable = false;
        bool allowAlias = true;
        int orderDepth = -1;
        size_t termStart = 0;
        for (size_t k = 0; k < m_significant.size(); ++k) {
            Token& t = sig(k);
            if (expectTable) {
                expectTable = false;
                // An opening parenthesis here starts a subquery: it is scanned like the rest, and
                // its own FROM announces its tables.
                if (!(t.kind == Token::Symbol && t.text == QLatin1String("("))) {
                    k = replaceTable(k, allowAlias);
                    continue;
                }
            }
            if (t.kind == Token::Symbol && t.text == QLatin1String("(")) {
                ++depth;
                continue;
            }
            const bool closing = t.kind == Token::Symbol && t.text == QLatin1String(")");
            const bool endOfStatement = t.kind == Token::Symbol && t.text == QLatin1String(";");
            // Has to come before depth is lowered below: a closing parenthesis that ends a
            // subquery's ORDER BY is still at that list's depth here. In ORDER BY f(a, b), c the
            // comma inside f is one level deeper and ends no term.
            if (orderDepth >= 0 && depth == orderDepth
                && (closing || endOfStatement || (t.kind == Token::Symbol && t.text == QLatin1String(","))
                    || isAnyOf(t, {"limit", "union", "except", "intersect"}))) {
                finishOrderTerm(termStart, k);
                termStart = k + 1;
                if (!(t.kind == Token::Symbol && t.text == QLatin1String(",")))
                    orderDepth = -1;
            }
            if (closing) {
                --depth;
                // Leaving a subquery forgets its FROM list, so a comma after it belongs to the
                // outer list again.
                while (!fromDepths.empty() && fromDepths.back() > depth)
                    fromDepths.pop_back();
                continue;
            }
            if (is(t, "from")) {
                fromDepths.push_back(depth);
                expectTable = true;
                // Tables read through FROM or JOIN may be given an alias; the target of DELETE,
                // UPDATE, ALTER TABLE or INSERT INTO is written without an added one.
                allowAlias = !(k > 0 && is(sig(k - 1), "delete"));
            } else if (is(t, "join")) {
                expectTable = true;
                allowAlias = true;
            } else if (is(t, "update") || (is(t, "table") && k > 0 && is(sig(k - 1), "alter"))
                       || (is(t, "into") && k > 0 && isAnyOf(sig(k - 1), {"insert", "replace"}))) {
                expectTable = true;
                allowAlias = false;
            } else if (is(t, "add") && m_altering) {
                rewriteAddedType(k);
            } else if (t.kind == Token::Symbol && t.text == QLatin1String(",") && !fromDepths.empty()
                       && fromDepths.back() == depth) {
                expectTable = true;
                allowAlias = true;
            } else if (!fromDepths.empty() && fromDepths.back() == depth
                       && isAnyOf(t,
                                  {"where", "group", "order", "having", "limit", "union", "except", "intersect",
                                   "window", "on", "using"})) {
                fromDepths.pop_back();
            }
            if (is(t, "order") && has(k + 1) && is(sig(k + 1), "by")) {
                orderDepth = depth;
                termStart = k + 2;
                ++k;
            }
        }
        // A list that runs to the end of the text met no token that would finish its last term.
        if (orderDepth >= 0)
            finishOrderTerm(termStart, m_significant.size());
    }

    // Replaces the table name starting at significant token k; returns the last token it used.
    size_t replaceTable(size_t k, bool allowAlias)
    {
        Token& t = sig(k);
        QString name;
        size_t last = k;
        if (t.kind == Token::Text || t.kind == Token::QuotedName) {
            name = unquote(t.text);
        } else if (t.kind == Token::Word) {
            name = t.text;
            // Firma.DB arrives as three tokens and is joined back into one file name; a quoted
            // 'Zagr_5.db' is already whole.
            if (has(k + 2) && sig(k + 1).text == QLatin1String(".") && sig(k + 2).kind == Token::Word) {
                name += '.' + sig(k + 2).text;
                last = k + 2;
            }
        } else {
            throw Exception(QStringLiteral("Błąd zapytania: oczekiwano nazwy tabeli zamiast ") + t.text);
        }
        const QString schema = attach(name);
        // From here on ADD is read as a keyword; in statements that do not begin with ALTER it
        // stays an ordinary word.
        if (is(sig(0), "alter"))
            m_altering = true;
        QString replacement = schema + QStringLiteral(".records");
        const bool aliased = has(last + 1)
            && (is(sig(last + 1), "as")
                || ((sig(last + 1).kind == Token::Word || sig(last + 1).kind == Token::QuotedName)
                    && !isAnyOf(sig(last + 1), kClauseWords)));
        // The table is now called records, so a reference such as Firma.Nazwa can work only
        // through an alias. FROM Firma.DB becomes s0.records AS Firma, without the extension,
        // while FROM Firma f keeps its f.
        if (allowAlias && !aliased)
            replacement += QStringLiteral(" AS ") + quoteIdentifier(QFileInfo(name).completeBaseName());
        t.replaced = replacement;
        // The first token carries the whole new name, so the rest of the old one goes, along with
        // any spaces inside it.
        for (size_t j = m_significant[k] + 1; j <= m_significant[last]; ++j)
            m_tokens[j].dropped = true;
        return last;
    }

    // Returns the schema name of a table's file, s0 for the first. A file met again keeps its
    // number, so a self-join attaches it once.
    QString attach(const QString& name)
    {
        // A statement reaches only the tables of its own folder.
        if (name.contains('/') || name.contains('\\') || name.startsWith('.'))
            throw Exception(QStringLiteral("Błąd zapytania: niedozwolona nazwa tabeli ") + name);
        const QString found = resolveTableFile(m_folder, name);
        if (found.isEmpty())
            throw Exception(QStringLiteral("Błąd zapytania: nie ma tabeli ") + name + QStringLiteral(" w folderze ")
                            + m_folder);
        const QString path = joinPath(m_folder, found);
        int index = int(m_files.indexOf(path));
        if (index < 0) {
            index = int(m_files.size());
            m_files << path;
        }
        return QStringLiteral("s") + QString::number(index);
    }

    // "ADD [COLUMN] name TYPE[(n)]": the type becomes the table layer's declared type.
    void rewriteAddedType(size_t k)
    {
        // For ADD COLUMN Kod CHAR(20) the name is at k + 2 and the type at k + 3; the result is
        // BLOB_ALPHA(20).
        size_t name = k + 1;
        if (has(name) && is(sig(name), "column"))
            ++name;
        const size_t type = name + 1;
        if (!has(type) || sig(type).kind != Token::Word)
            return;
        int size = 0;
        size_t lastTypeToken = type;
        if (has(type + 3) && sig(type + 1).text == QLatin1String("(") && sig(type + 2).kind == Token::Number
            && sig(type + 3).text == QLatin1String(")")) {
            // toInt gives 0 for text that is not a whole number, and a character type then gets
            // 255, as it does with no size. The other types drop the size.
            size = sig(type + 2).text.toInt();
            lastTypeToken = type + 3;
        }
        const QString word = sig(type).text.toUpper();
        QString declared;
        if (word == QLatin1String("INT") || word == QLatin1String("INTEGER") || word == QLatin1String("SMALLINT")
            || word == QLatin1String("LONG"))
            declared = QStringLiteral("BLOB_LONG");
        else if (word == QLatin1String("FLOAT") || word == QLatin1String("REAL") || word == QLatin1String("DOUBLE")
                 || word == QLatin1String("NUMERIC") || word == QLatin1String("MONEY"))
            declared = QStringLiteral("BLOB_FLOAT");
        else if (word == QLatin1String("CHAR") || word == QLatin1String("VARCHAR")
                 || word == QLatin1String("CHARACTER"))
            declared = QStringLiteral("BLOB_ALPHA(%1)").arg(size > 0 ? size : 255);
        else if (word == QLatin1String("BOOLEAN") || word == QLatin1String("BOOL") || word == QLatin1String("LOGICAL"))
            declared = QStringLiteral("BLOB_LOGICAL");
        else if (word == QLatin1String("MEMO") || word == QLatin1String("TEXT") || word == QLatin1String("BLOB"))
            declared = QStringLiteral("BLOB_MEMO");
        // A type not listed above stays as written.
        if (declared.isEmpty())
            return;
        sig(type).replaced = declared;
        for (size_t j = m_significant[type] + 1; j <= m_significant[lastTypeToken]; ++j)
            m_tokens[j].dropped = true;
    }

    // Adds the Polish collation to one ORDER BY term [start, end) of significant tokens.
    void finishOrderTerm(size_t start, size_t end)
    {
        // The connection that runs the SQL must have a collation registered as PL. SQLite applies
        // collations to text only, so numbers still sort by value.
        if (start >= end)
            return;
        // A term that names its own collation keeps it.
        for (size_t k = start; k < end; ++k)
            if (is(sig(k), "collate"))
                return;
        size_t insertAt = end;
        // COLLATE has to stand before the direction: Nazwa DESC becomes Nazwa COLLATE PL DESC.
        for (size_t k = start; k < end; ++k) {
            if (isAnyOf(sig(k), {"asc", "desc", "nulls"})) {
                insertAt = k;
                break;
            }
        }
        if (insertAt == start)
            return;
        // Without a direction insertAt is the token that ended the term, such as the comma. The
        // collation goes ahead of any text already in before, so a space that splits a number from
        // this word stays next to the word.
        if (insertAt < m_significant.size())
            sig(insertAt).before = QStringLiteral(" COLLATE PL ") + sig(insertAt).before;
        else
            m_tokens.back().replaced =
                (m_tokens.back().replaced.isNull() ? m_tokens.back().text : m_tokens.back().replaced)
                + QStringLiteral(" COLLATE PL");
    }

    std::vector<Token> m_tokens;
    // Indices into m_tokens of the tokens that are not Space, in text order.
    std::vector<size_t> m_significant;
    QString m_folder;
    QStringList m_files;
    bool m_altering = false;
};

} // namespace

LocalSql translateLocalSql(const QString& text, const QString& folder)
{
    return Translator(text, folder).run();
}

} // namespace tablestore
