// SPDX-License-Identifier: MIT
// The screen box's pictures: the snapshot or the first other kind found for
// the game shown, and the steps through the kinds found.

#include <window/VaulterWindow.h>

#include <filesystem>
#include <system_error>

namespace {

constexpr int32 kGameInfoTab = 0;

}  // namespace

void VaulterWindow::ShowArtwork(const ROMType& record) {
    jv::ArtAsk ask;
    ask.romName = record.name;
    ask.parent = m_games.ParentOf(record.name);
    // The decoder's thread must not depend on the current folder, which a launch changes.
    std::error_code unknown;
    std::filesystem::path here = std::filesystem::current_path(unknown);
    if (!unknown) ask.base = here.string();
    ask.folders = m_upkeep.Setup().folders;
    ask.ui = m_artworkFolders ? *m_artworkFolders : m_upkeep.Setup().ui;
    m_artworkAsked = ask;
    m_artworkFinding = true;
    m_screenshots.Ask(std::move(ask));
}

void VaulterWindow::StepArtwork(int step) {
    // Until the game's pictures have landed there is nothing to step through.
    size_t count = m_artworkPlaces.size();
    if (m_artworkFinding || count < 2 || tab_view->Selection() != kGameInfoTab) return;
    m_artworkShown = (m_artworkShown + (step > 0 ? 1 : count - 1)) % count;
    jv::ArtAsk ask = m_artworkAsked;
    ask.places = m_artworkPlaces;
    ask.index = m_artworkShown;
    m_screenshots.Ask(std::move(ask));
}

void VaulterWindow::TakeScreenshot() {
    std::optional<jv::ArtShown> decoded = m_screenshots.Take();
    if (!decoded) return;
    m_artworkFinding = false;
    m_artworkPlaces = std::move(decoded->places);
    m_artworkShown = decoded->index;
    // The box lets go of the old picture before it is deleted.
    screen_box->ClearViewBitmap();
    delete screenshot;
    screenshot = decoded->picture.release();
    if (screenshot != nullptr) {
        // The snapshot shows with no label, as it always did; the other kinds say what they are.
        screen_box->SetLabel(m_artworkShown < m_artworkPlaces.size()
                                 ? jv::artKindLabel(m_artworkPlaces[m_artworkShown].kind)
                                 : "");
        bitmap_rect = screenshot->Bounds();
        screen_rect = screen_box->Bounds();
        screen_box->SetViewBitmap(screenshot, bitmap_rect, screen_rect,
                                  B_FOLLOW_TOP | B_FOLLOW_LEFT, B_TILE_BITMAP);
    } else {
        screen_box->SetLabel("No Screen Shot");
        screen_box->SetViewBitmap(nullptr, B_FOLLOW_TOP | B_FOLLOW_LEFT, B_TILE_BITMAP);
    }
    screen_box->Invalidate();
}
