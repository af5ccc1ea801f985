// FindResourceA and its companions over the embedded resource table.
#include <strings.h>

#include "platform/core/EmbeddedResources.h"
#include "win/resources.h"

using namespace pel;

namespace {

// A pointer value with nothing above its low 16 bits is an integer id, as MAKEINTRESOURCE makes,
// not a string.
bool IsIntegerId(LPCSTR p) { return (reinterpret_cast<uintptr_t>(p) >> 16) == 0; }

}  // namespace

HRSRC FindResourceA(HMODULE, LPCSTR name, LPCSTR type) {
    // Only integer names are looked up, so a string name never finds a resource.
    if (!name || !type || !IsIntegerId(name))
        return nullptr;
    u32 typeId;
    if (IsIntegerId(type))
        typeId = static_cast<u32>(reinterpret_cast<uintptr_t>(type));
    else if (strcasecmp(type, "BINARY") == 0)
        typeId = kResourceTypeBinary;
    else
        return nullptr;
    // The handle is the table entry itself, which LoadResource and SizeofResource read back.
    const EmbeddedResource* r = FindEmbeddedResource(static_cast<u32>(reinterpret_cast<uintptr_t>(name)), typeId);
    return reinterpret_cast<HRSRC>(const_cast<EmbeddedResource*>(r));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (!resource)
        return nullptr;
    // The data handle is the data pointer itself, so LockResource hands it back unchanged.
    return const_cast<unsigned char*>(reinterpret_cast<const EmbeddedResource*>(resource)->data);
}

LPVOID LockResource(HGLOBAL resourceData) { return resourceData; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    if (!resource)
        return 0;
    return static_cast<DWORD>(reinterpret_cast<const EmbeddedResource*>(resource)->size);
}
