// The one Qt application of a GUI test program, made on first use on the test's thread.
// Tests skip themselves when there is no X display.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mfc/qt/qt_backend.h"

// It is taken down after the last test, while Qt and the X connection still stand.
TxQtBackend* qtSession();

// The Qt back-end in use (Strict: what nobody scripted fails the test) while it lives;
// null without a display.
class QtScope {
public:
    QtScope() : qt_(qtSession())
    {
        if (!qt_)
            return;
        qt_->SetPolicy(TxModalPolicy::Strict);
        qt_->SetStrictFailure([](const std::wstring& what) { ADD_FAILURE() << std::string(what.begin(), what.end()); });
        AfxSetBackend(qt_);
    }
    ~QtScope()
    {
        if (qt_)
            AfxSetBackend(nullptr);
    }
    TxQtBackend* get() const { return qt_; }

private:
    TxQtBackend* qt_;
};

class QtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qt_)
            GTEST_SKIP() << "no X display";
    }
    QtScope scope_;
    TxQtBackend* qt_ = scope_.get();
};

// A suite whose tests share one program session, started before the first test and ended
// after the last: the window is costly to start and the tests read what one run left.
template <class Session>
class SharedSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { session_ = new Session(); }
    static void TearDownTestSuite()
    {
        delete session_;
        session_ = nullptr;
    }
    static inline Session* session_ = nullptr;
};
