#pragma once
// Saves in a browser. The page keeps one folder in IndexedDB: it copies the folder in before
// the game starts and claims it for its own tab, so that a second tab is refused as a second
// running copy is by the store's file lock. The store writes its changes through at once.
// Outside a browser there is no such folder and these do nothing.

#include <filesystem>
#include <string_view>

namespace gk::browser {

// The folder the page keeps, the data folder by default; empty outside a browser.
[[nodiscard]] std::filesystem::path KeptFolder();
// Starts copying the kept folder's changes to IndexedDB (the copy finishes after the frame).
void PersistKeptFolder();
// False when the path lies in the kept folder and another tab has claimed it.
[[nodiscard]] bool MayOpen(std::string_view path);

}  // namespace gk::browser
