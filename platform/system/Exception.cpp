/*
 * Error types that keep their text both as UTF-8 for what() and as a QString for display, with a
 * function that turns the failure being handled into text to show.
 */
#include "platform/system/Exception.h"

#include <exception>
#include <new>

Exception::Exception(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

PlainError::PlainError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text)
{
}

QString currentExceptionText()
{
    try {
        // Rethrown so that the clauses below can sort it by type; called outside a catch block,
        // this ends the program through std::terminate.
        throw;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const PlainError& e) {
        return e.Text();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Brak pamięci do wykonania operacji.");
    } catch (const std::exception& e) {
        // Texts of the standard library are not Polish: say in Polish that the program failed.
        return QStringLiteral("Błąd programu: ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Wystąpił nieznany błąd programu.");
    }
}
