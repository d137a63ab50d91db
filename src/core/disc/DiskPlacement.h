// Where an element's paths go on a disk.
#pragma once

enum class DiskPlacement {
    AtRoot,        // every path at the root under its own name (clashes renamed "name (2)")
    KeepStructure, // paths below the folders between a common base folder and them
};
