#include "shell/file_replace.hpp"

#include <aclapi.h>

#include <string>

#include "shell/win32_handles.hpp"

namespace tavrix {

namespace {

constexpr SaveResult kSaved{SaveResult::saved};

// What a failed call's error code says of the save.
SaveResult failed_save(DWORD error) {
    switch (error) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_ACCESS_DENIED: return SaveResult{SaveResult::busy};
        default: return SaveResult{SaveResult::failed};
    }
}

// The attributes a user may have given the file that a rename would not carry over.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

struct LocalFreeFree {
    void operator()(PSECURITY_DESCRIPTOR descriptor) const { LocalFree(descriptor); }
};
using SecurityDescriptor = UniqueHandle<PSECURITY_DESCRIPTOR, LocalFreeFree>;

// Whether an error says that the file system keeps no permissions (FAT, some network shares).
bool keeps_no_permissions(DWORD error) {
    return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}

// Gives `to` the permissions of `from`: its access control list, inherited or its own as on
// `from`. True also where the file system keeps none; otherwise false with the error in
// GetLastError.
bool copy_permissions(const std::filesystem::path& from, const std::filesystem::path& to) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR raw = nullptr;
    const DWORD read =
        GetNamedSecurityInfoW(from.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &list, nullptr, &raw);
    const SecurityDescriptor descriptor(raw);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (read != ERROR_SUCCESS) {
        SetLastError(read);
        return keeps_no_permissions(read);
    }
    if (list == nullptr) return true;  // none to keep: everyone may do everything
    if (!GetSecurityDescriptorControl(descriptor.get(), &control, &revision)) return false;
    const SECURITY_INFORMATION what =
        DACL_SECURITY_INFORMATION |
        ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                       : UNPROTECTED_DACL_SECURITY_INFORMATION);
    std::wstring name = to.native();
    const DWORD written =
        SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, what, nullptr, nullptr, list, nullptr);
    SetLastError(written);
    return written == ERROR_SUCCESS || keeps_no_permissions(written);
}

// Gives `to` the attributes of a file that had `attributes`, as far as a rename would lose them.
bool copy_attributes(DWORD attributes, const std::filesystem::path& to) {
    const DWORD kept = attributes & kKeptAttributes;
    return SetFileAttributesW(to.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL);
}

}  // namespace

SaveResult replace_file(const Replacement& replacement) {
    {
        const FileHandle file(CreateFileW(replacement.temporary.c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return failed_save(GetLastError());
        if (!FlushFileBuffers(file.get())) return failed_save(GetLastError());
    }
    const DWORD target_attributes = GetFileAttributesW(replacement.target.c_str());
    const bool target_exists = target_attributes != INVALID_FILE_ATTRIBUTES;
    if (target_exists) {
        // A folder, or a file the user marked read-only to keep it as it is.
        if (target_attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
            return SaveResult{SaveResult::failed};
        }
        if (!copy_permissions(replacement.target, replacement.temporary) ||
            !copy_attributes(target_attributes, replacement.temporary)) {
            return failed_save(GetLastError());
        }
        if (replacement.keep_old_as &&
            !CopyFileW(replacement.target.c_str(), replacement.keep_old_as->c_str(), TRUE)) {
            return failed_save(GetLastError());
        }
    }
    if (MoveFileExW(replacement.temporary.c_str(), replacement.target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return kSaved;
    }
    const DWORD error = GetLastError();
    if (target_exists && replacement.keep_old_as) DeleteFileW(replacement.keep_old_as->c_str());
    return failed_save(error);
}

}  // namespace tavrix
