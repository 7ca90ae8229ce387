/*
 * Runs the check on a thread of its own and turns whatever it throws into text, since an exception
 * leaving the thread function would end the process.
 */
#include "converter/NewRaportStruktury.h"

#include "data/RiskStore.h"
#include "platform/system/Exception.h"

TNewRaportStruktury::TNewRaportStruktury(std::function<void()> check)
    : m_check(std::move(check)), m_thread([this] { Execute(); })
{
}

TNewRaportStruktury::~TNewRaportStruktury()
{
    if (m_thread.joinable())
        m_thread.join();
}

void TNewRaportStruktury::Execute()
{
    // Declared before the try, so its destructor stores true after a handler has written Failure.
    struct SetDone {
        std::atomic<bool>& done;
        ~SetDone() { done.store(true); }
    } setDone{Done};
    try {
        if (m_check)
            m_check();
        else
            RiskStore->CheckLogicalIntegrity();
    } catch (const Exception& e) {
        Failure = e.Message();
    } catch (const PlainError& e) {
        Failure = e.Text();
    } catch (const std::exception& e) {
        Failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        Failure = QStringLiteral("Błąd sprawdzania integralności danych");
    }
}
