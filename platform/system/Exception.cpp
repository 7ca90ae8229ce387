#include "platform/system/Exception.h"

Exception::Exception(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

PlainError::PlainError(const QString& text)
    : std::runtime_error(text.toStdString()), m_text(text)
{
}
