// Icons and accelerator tables are shared handles, as in Win32: loading the
// same resource again gives the same handle, and none is ever freed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/resources/res_file.h"
#include "platform/resources/resource_source.h"

namespace platform::res {

template <typename Record> struct HandleCache {
    std::map<std::pair<unsigned, std::string>, std::unique_ptr<Record>> loaded;

    HandleCache()
    {
        registerSharedHandleCache(
            [](void* self) { static_cast<HandleCache*>(self)->loaded.clear(); }, this);
    }

    static std::string keyOf(const ResourceName& name)
    {
        return name.isOrdinal ? "#" + std::to_string(name.ordinal) : name.text;
    }

    Record* find(const ResourceName& name) const
    {
        auto it = loaded.find({resourceSourceGeneration(), keyOf(name)});
        return it == loaded.end() ? nullptr : it->second.get();
    }

    Record* keep(const ResourceName& name, std::unique_ptr<Record> record)
    {
        auto& slot = loaded[{resourceSourceGeneration(), keyOf(name)}];
        slot = std::move(record);
        return slot.get();
    }
};

}  // namespace platform::res
