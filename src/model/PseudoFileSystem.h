// File systems that hold no data worth archiving, only views of the running
// system: proc, sysfs, devtmpfs, devpts, cgroup, debugfs and their kin. Their
// "files" report lengths that are not contents (/proc/kcore: the address
// space), and walking them measures the machine. A measure does not enter
// them, as `du -x` users expect.
#pragma once

// The folder open on fd lies on such a file system. False when it cannot be told.
bool IsPseudoFileSystem(int fd);
