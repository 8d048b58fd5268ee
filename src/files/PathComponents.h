// A path walked one component at a time, as the kernel walks it, so that each link met on the way
// can be judged before it is followed: the components still to walk, front first, and a link's
// text read where it stands.
#pragma once

#include "files/Descriptor.h"

#include <QByteArray>
#include <QList>

constexpr int MaxLinksFollowed = 40;  // as many as the kernel follows before it reports a loop

// The components still to walk, front first. "." and empty components change nothing.
using PathComponents = QList<QByteArray>;

// path's components go before those still pending (a followed link's text goes first).
void PushFront(PathComponents& pending, const QByteArray& path);

// The text of the link name in folder, however long; false where it cannot be read.
bool ReadLinkAt(int folder, const QByteArray& name, QByteArray& text);

// Follows the link name in folder, where it is trusted: its text joins the components still to
// walk, and an absolute text starts again at the root. ELOOP past MaxLinksFollowed, EACCES for a
// link not trusted, ENOENT for an empty one.
bool FollowLink(Descriptor& folder, const QByteArray& name, bool trusted, int& followed,
                PathComponents& pending);
