#include "LibraryPrompts.h"

namespace kvui
{
namespace
{
LibraryPrompts* standInPrompts = nullptr;

// The operating system's choosers (zenity or kdialog as a child process, else JUCE's own
// window) and JUCE's menus. Destroying the chooser ends its child process and calls nothing.
class DesktopPrompts final : public LibraryPrompts
{
public:
    void chooseFiles (const FileRequest& request, FilesAnswer answer) override
    {
        // Held in a member because launchAsync returns at once and the chooser must live until it
        // answers. Assigning a new one destroys the one before it.
        chooser = std::make_unique<juce::FileChooser> (request.title, request.initialLocation, request.patterns, true, false, nullptr);
        int flags = juce::FileBrowserComponent::canSelectFiles;
        if (request.save)
            flags |= juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting;
        else
            flags |= juce::FileBrowserComponent::openMode
                     | (request.multiple ? juce::FileBrowserComponent::canSelectMultipleItems : 0);
        chooser->launchAsync (flags, [answer = std::move (answer)] (const juce::FileChooser& done) {
            juce::Array<juce::File> chosen;
            for (const auto& file : done.getResults())
                if (file != juce::File())
                    chosen.add (file);
            answer (chosen);
        });
    }

    void showMenu (const juce::PopupMenu& menu, juce::Component& target, juce::Point<int> at, MenuAnswer answer) override
    {
        const auto area = juce::Rectangle<int> (1, 1).withPosition (target.localPointToGlobal (at));
        // A copy, because showMenuAsync is not const and the caller's menu is.
        juce::PopupMenu shown (menu);
        // The area comes after the component: withTargetComponent sets the target area to the
        // component's whole bounds, which would replace the point.
        shown.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target).withTargetScreenArea (area), std::move (answer));
    }

    void revealFolder (const juce::File& folder) override { folder.revealToUser(); }

private:
    std::unique_ptr<juce::FileChooser> chooser;
};

class ForwardedPrompts final : public LibraryPrompts
{
public:
    explicit ForwardedPrompts (LibraryPrompts& to) : target (to) {}

    void chooseFiles (const FileRequest& request, FilesAnswer answer) override { target.chooseFiles (request, std::move (answer)); }
    void showMenu (const juce::PopupMenu& menu, juce::Component& c, juce::Point<int> at, MenuAnswer answer) override
    {
        target.showMenu (menu, c, at, std::move (answer));
    }
    void revealFolder (const juce::File& folder) override { target.revealFolder (folder); }

private:
    LibraryPrompts& target;
};
} // namespace

std::unique_ptr<LibraryPrompts> LibraryPrompts::create()
{
    if (standInPrompts != nullptr)
        return std::make_unique<ForwardedPrompts> (*standInPrompts);
    return std::make_unique<DesktopPrompts>();
}

ScopedLibraryPrompts::ScopedLibraryPrompts (LibraryPrompts& standIn)
{
    jassert (standInPrompts == nullptr);
    standInPrompts = &standIn;
}

ScopedLibraryPrompts::~ScopedLibraryPrompts()
{
    standInPrompts = nullptr;
}
} // namespace kvui
