// Records the installer's message boxes instead of showing them, for as long as it lives.
#pragma once

#include "afx/AfxMessageBox.h"

#include <string>
#include <vector>

struct RecordedBox {
    std::wstring text;
    UINT type;
};

class MessageBoxRecorder {
public:
    // Installs Record as the presenter and keeps the one it replaces, which the destructor puts
    // back; the shared list is emptied so that each recorder sees only its own boxes.
    explicit MessageBoxRecorder(int answer = IDOK) : m_previous(AfxSetMessageBoxPresenter(Record))
    {
        Boxes().clear();
        Answer() = answer;
    }
    ~MessageBoxRecorder() { AfxSetMessageBoxPresenter(m_previous); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<RecordedBox>& Shown() const { return Boxes(); }

private:
    // These are function-local statics because Record is a plain function with no object to hold
    // the list or the answer.
    static std::vector<RecordedBox>& Boxes()
    {
        static std::vector<RecordedBox> boxes;
        return boxes;
    }
    static int& Answer()
    {
        static int answer = IDOK;
        return answer;
    }
    // Every box is answered with the answer given to the most recent recorder.
    static int Record(const wchar_t* text, UINT type)
    {
        Boxes().push_back({text, type});
        return Answer();
    }

    AfxMessageBoxPresenter m_previous;
};
