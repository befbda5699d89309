#pragma once

#include "ui/framework/XPage.h"

class EditorLink;

namespace kvui
{
// The BANKS page: the library browser. It asks the editor to refresh after its actions.
class LibraryPage : public XPage
{
public:
    LibraryPage (VantuAudioProcessor* p, EditorLink* owningEditor) : XPage (p), editor (owningEditor) {}

protected:
    EditorLink* const editor;
};
} // namespace kvui
