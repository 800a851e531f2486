// What kind of storage holds a tree, for how many reads to keep in flight at once.
#pragma once

#include <string>

// True when directory lies on a disc image or an optical disc, where reading ahead from many
// threads was measured to make a run slower: an ISO 9660 or UDF file system, mounted by the
// kernel or viewed through FUSE (fuseiso), or a CD or DVD drive on Windows. A spinning disk's
// flag (queue/rotational) is not asked: virtual disks and USB sticks raise it too, and on such
// a disk eight threads read a cold tree 2.4 times as fast as one.
bool isSingleHeadMedium(const std::string &directory);

// True when directory lies on a network share (NFS, SMB, 9P and the like; a FUSE file system
// other than a block device's or a disc image's; a remote drive on Windows), where every request
// waits on a round trip and the threads of the pool mostly wait: there more threads keep more
// requests in flight.
bool isNetworkShare(const std::string &directory);
