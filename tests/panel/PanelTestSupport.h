/*
 * Builds the clips, stores and panels that panel tests start from. Each item is made with a hash
 * of its own content, so equal content gives an equal hash. The panel is built on a reference to
 * its store, so keep the store alive longer than the panel.
 */
#pragma once

#include "ClipItem.h"
#include "ClipboardStore.h"
#include "QueuePanel.h"
#include "TemporaryHome.h"

#include <QDateTime>

#include <memory>

using namespace Qt::StringLiterals;

namespace paneltest {

// Stamped with the current time; imageItem() and fileItem() set no time, so callers that need one
// add it.
inline gorvina::ClipItem textItem(const QString &text)
{
    gorvina::ClipItem item =
        gorvina::ClipboardStore::makeItemOfKind(gorvina::ClipItem::Text, gorvina::HashString(text));
    item.setText(text);
    item.setCreatedAt(QDateTime::currentDateTimeUtc());
    return item;
}

// The hash comes from the file name, not from pixels, and no file is created. Pass another name to
// get a distinct image.
inline gorvina::ClipItem imageItem(qint64 width, qint64 height, const QString &file = u"a1b2c.png"_s)
{
    gorvina::ClipItem item =
        gorvina::ClipboardStore::makeItemOfKind(gorvina::ClipItem::Image, gorvina::HashString(file));
    item.setImageFile(file);
    item.setPixelWidth(width);
    item.setPixelHeight(height);
    return item;
}

// Order counts: a then b hashes differently from b then a.
inline gorvina::ClipItem fileItem(const QStringList &paths)
{
    gorvina::ClipItem item = gorvina::ClipboardStore::makeItemOfKind(gorvina::ClipItem::Files,
                                                                     gorvina::HashString(paths.join(u'\n')));
    item.setFilePaths(paths);
    return item;
}

// The name does not enter the hash.
inline gorvina::ClipItem phraseItem(const QString &name, const QString &text)
{
    gorvina::ClipItem item = textItem(text);
    item.setPhraseName(name);
    return item;
}

// A loaded store in the history folder of `home`.
inline std::unique_ptr<gorvina::ClipboardStore> storeInHome(const TemporaryHome &home)
{
    auto store = std::make_unique<gorvina::ClipboardStore>(home.historyFolder());
    store->load();
    return store;
}

// A panel over `store` that hands its choices to `delegate` and can always paste.
inline std::unique_ptr<gorvina::QueuePanel> panelFor(gorvina::ClipboardStore &store,
                                                     gorvina::QueuePanelDelegate *delegate)
{
    auto panel = std::make_unique<gorvina::QueuePanel>(store);
    panel->setDelegate(delegate);
    panel->setPasteEventsTrusted([] { return true; });
    return panel;
}

} // namespace paneltest
