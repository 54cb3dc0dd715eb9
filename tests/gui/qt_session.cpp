#include "gui/qt_session.h"

#include <QApplication>

namespace {

class QtSession : public ::testing::Environment {
public:
    TxQtBackend* Get()
    {
        if (!made_) {
            made_ = true;
            static const char* argv[] = {"test_gui", nullptr};
            backend_ = TxQtBackend::Create(1, argv, &reason_);
            // a caret that does not blink looks the same in every picture of a focused edit
            if (backend_)
                QApplication::setCursorFlashTime(0);
        }
        return backend_.get();
    }
    void TearDown() override { backend_.reset(); }

private:
    bool made_ = false;
    std::string reason_;
    std::unique_ptr<TxQtBackend> backend_;
};

QtSession* const g_session = static_cast<QtSession*>(::testing::AddGlobalTestEnvironment(new QtSession));

} // namespace

TxQtBackend* qtSession() { return g_session->Get(); }
