/*
 * Checks the message queue against a scripted backend. Tests put messages in with postMessage() or
 * through the script, then take them out with peekMessage() or getMessage() and look at the code
 * and parameters. Later tests follow a message on through translation, dispatch and the default
 * window procedure.
 */
#include <vector>

#include "tests/platform/os/ScriptedDesktop.h"

using namespace QEL::os;

namespace {

using MessageQueue = ScriptedDesktop;

// Empties the queue as it reads, so a second call returns only what has arrived since.
std::vector<uint32_t> drainCodes()
{
    std::vector<uint32_t> codes;
    Message message;
    while (peekMessage(message, PM_REMOVE))
        codes.push_back(message.message);
    return codes;
}

TEST_F(MessageQueue, DeliversInputAndPostedMessagesInArrivalOrder)
{
    postMessage(nullptr, WM_COMMAND, 7, 0);
    scripted.queueKeyDown(VK_ESCAPE);
    scripted.queueMessage({nullptr, WM_QUIT, 3, 0});
    EXPECT_EQ(drainCodes(), (std::vector<uint32_t>{WM_COMMAND, WM_KEYDOWN, WM_QUIT}));
}

TEST_F(MessageQueue, PeekWithoutRemovalLeavesTheMessage)
{
    scripted.queueKeyDown(VK_LEFT);
    Message message;
    // The first peek must leave the key press in place for the second, and the third must find
    // nothing.
    ASSERT_TRUE(peekMessage(message, PM_NOREMOVE));
    ASSERT_TRUE(peekMessage(message, PM_REMOVE));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(message.wParam, WPARAM(VK_LEFT));
    EXPECT_EQ(message.lParam, 1);
    EXPECT_FALSE(peekMessage(message, PM_REMOVE));
}

TEST_F(MessageQueue, GetMessageIsFalseOnlyForQuitAndCarriesTheExitCode)
{
    scripted.queueKeyUp('A');
    // The exit code travels in an unsigned parameter; casting it back to int restores -2.
    scripted.queueMessage({nullptr, WM_QUIT, static_cast<WPARAM>(-2), 0});
    Message message;
    EXPECT_TRUE(getMessage(message));
    EXPECT_EQ(message.lParam, 1 | KEY_PREVIOUSLY_DOWN | KEY_RELEASED);
    EXPECT_FALSE(getMessage(message));
    EXPECT_EQ(static_cast<int>(message.wParam), -2);
}

TEST_F(MessageQueue, GetMessageRefusesToWaitForAScriptThatHasEnded)
{
    Message message;
    // With nothing left in the script a wait could never end, so an exception is expected in place
    // of a hang.
    EXPECT_THROW(getMessage(message), std::logic_error);
}

TEST_F(MessageQueue, TranslatePostsTheTypedCharacter)
{
    struct Case {
        int key;
        bool shift;
        WPARAM character;  // 0: nothing posted
    };
    const Case cases[] = {
        {'Q', false, 'q'},      {'Q', true, 'Q'},         {'7', false, '7'},        {'7', true, 0},
        {VK_SPACE, false, ' '}, {VK_RETURN, false, '\r'}, {VK_ESCAPE, false, 0x1B}, {VK_TAB, false, '\t'},
        {VK_BACK, false, '\b'}, {VK_LEFT, false, 0},      {VK_F1, false, 0},
    };
    for (const Case& c : cases) {
        // The key message carries no Shift state, so the key has to be held in the backend before
        // the translation.
        if (c.shift)
            scripted.holdKey(VK_SHIFT);
        EXPECT_EQ(translateMessage({nullptr, WM_KEYDOWN, WPARAM(c.key), 1}), c.character != 0) << c.key;
        Message message;
        if (c.character != 0) {
            ASSERT_TRUE(peekMessage(message, PM_REMOVE));
            EXPECT_EQ(message.message, WM_CHAR);
            EXPECT_EQ(message.wParam, c.character) << c.key;
        }
        EXPECT_FALSE(peekMessage(message, PM_REMOVE));
        // Keeps a held Shift from leaking into the next row.
        scripted.releaseKey(VK_SHIFT);
    }
    EXPECT_FALSE(translateMessage({nullptr, WM_KEYUP, WPARAM('Q'), 1}));
}

TEST_F(MessageQueue, DispatchReachesTheWindowProcedure)
{
    std::vector<Message> received;
    registerClass({"probe", [&](HWND window, uint32_t code, WPARAM w, LPARAM l) {
                       received.push_back({window, code, w, l});
                       return LRESULT(42);
                   }});
    HWND window = createWindow({.className = "probe"});
    ASSERT_TRUE(postMessage(window, WM_COMMAND, 1, 2));
    Message message;
    ASSERT_TRUE(peekMessage(message, PM_REMOVE));
    EXPECT_EQ(dispatchMessage(message), 42);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].window, window);
    EXPECT_EQ(received[0].wParam, 1u);
    EXPECT_EQ(received[0].lParam, 2);
    // A message without a window gives 0 and must not reach the probe.
    EXPECT_EQ(dispatchMessage({nullptr, WM_COMMAND, 1, 2}), 0) << "thread messages have no procedure";
}

TEST_F(MessageQueue, DefaultProcedureDestroysAClosedWindowAndItsQueuedMessages)
{
    registerClass({"plain", defWindowProc});
    HWND closing = createWindow({.className = "plain"});
    HWND staying = createWindow({.className = "plain"});
    postMessage(closing, WM_COMMAND, 0, 0);
    postMessage(staying, WM_COMMAND, 0, 0);
    // The close message runs the procedure at once, ahead of the two posted messages. Destroying
    // the window drops its own queued message, so one of the two is left.
    sendMessage(closing, WM_CLOSE, 0, 0);
    EXPECT_FALSE(isWindow(closing));
    EXPECT_FALSE(postMessage(closing, WM_COMMAND, 0, 0));
    Message message;
    ASSERT_TRUE(peekMessage(message, PM_REMOVE));
    EXPECT_EQ(message.window, staying);
    EXPECT_FALSE(peekMessage(message, PM_REMOVE));
    EXPECT_EQ(scripted.openWindowCount(), 1);
}

}  // namespace
