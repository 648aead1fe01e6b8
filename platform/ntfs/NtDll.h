#pragma once
// The ntdll calls of the volume stand-ins: open a file by its id relative to a volume
// handle, and read its name. Callers look them up by name with GetProcAddress, as on Windows.
#include "platform/ntfs/WinIoCtl.h"
#include "platform/win32/Types.h"

typedef LONG NTSTATUS;
typedef DWORD ACCESS_MASK;
typedef unsigned short USHORT;

#define NT_SUCCESS(status) (((NTSTATUS)(status)) >= 0)
#define STATUS_SUCCESS ((NTSTATUS)0x00000000L)
#define STATUS_BUFFER_OVERFLOW ((NTSTATUS)0x80000005L)
#define STATUS_NOT_IMPLEMENTED ((NTSTATUS)0xC0000002L)
#define STATUS_INVALID_INFO_CLASS ((NTSTATUS)0xC0000003L)
#define STATUS_INFO_LENGTH_MISMATCH ((NTSTATUS)0xC0000004L)
#define STATUS_INVALID_HANDLE ((NTSTATUS)0xC0000008L)
#define STATUS_INVALID_PARAMETER ((NTSTATUS)0xC000000DL)
#define STATUS_ACCESS_DENIED ((NTSTATUS)0xC0000022L)
#define STATUS_OBJECT_NAME_NOT_FOUND ((NTSTATUS)0xC0000034L)
#define STATUS_OBJECT_PATH_NOT_FOUND ((NTSTATUS)0xC000003AL)
#define STATUS_SHARING_VIOLATION ((NTSTATUS)0xC0000043L)
#define STATUS_INVALID_ID ((NTSTATUS)0xC0000156L)

#define SYNCHRONIZE 0x00100000u
#define FILE_READ_EA 0x0008u

// Create dispositions and options.
#define FILE_SUPERSEDE 0x0u
#define FILE_OPEN 0x1u
#define FILE_CREATE 0x2u
#define FILE_OPEN_IF 0x3u
#define FILE_DIRECTORY_FILE 0x00000001u
#define FILE_SYNCHRONOUS_IO_NONALERT 0x00000020u
#define FILE_NON_DIRECTORY_FILE 0x00000040u
#define FILE_OPEN_BY_FILE_ID 0x00002000u
#define FILE_OPEN_FOR_BACKUP_INTENT 0x00004000u
#define FILE_OPEN_REPARSE_POINT 0x00200000u

#define OBJ_CASE_INSENSITIVE 0x00000040u

struct UNICODE_STRING {
    USHORT Length;         // bytes
    USHORT MaximumLength;  // bytes
    PVOID Buffer;          // by file id: the 8-byte file reference
};
typedef UNICODE_STRING* PUNICODE_STRING;

struct OBJECT_ATTRIBUTES {
    ULONG Length;
    HANDLE RootDirectory;  // the volume handle ("\\.\C:")
    PUNICODE_STRING ObjectName;
    ULONG Attributes;
    PVOID SecurityDescriptor;
    PVOID SecurityQualityOfService;
};
typedef OBJECT_ATTRIBUTES* POBJECT_ATTRIBUTES;

#define InitializeObjectAttributes(p, n, a, r, s) \
    do {                                          \
        (p)->Length = sizeof(OBJECT_ATTRIBUTES);  \
        (p)->RootDirectory = (r);                 \
        (p)->Attributes = (a);                    \
        (p)->ObjectName = (n);                    \
        (p)->SecurityDescriptor = (s);            \
        (p)->SecurityQualityOfService = nullptr;  \
    } while (0)

struct IO_STATUS_BLOCK {
    union {
        NTSTATUS Status;
        PVOID Pointer;
    };
    ULONG_PTR Information;
};
typedef IO_STATUS_BLOCK* PIO_STATUS_BLOCK;

enum FILE_INFORMATION_CLASS {
    FileDirectoryInformation = 1,
    FileNameInformation = 9,
};

// The name is the path from the volume's root, "\dir\file", in UTF-16 code units.
struct FILE_NAME_INFORMATION {
    ULONG FileNameLength;  // bytes
    char16_t FileName[1];
};

typedef NTSTATUS (*PFN_NtCreateFile)(PHANDLE fileHandle, ACCESS_MASK desiredAccess,
                                     POBJECT_ATTRIBUTES objectAttributes,
                                     PIO_STATUS_BLOCK ioStatusBlock, PLARGE_INTEGER allocationSize,
                                     ULONG fileAttributes, ULONG shareAccess,
                                     ULONG createDisposition, ULONG createOptions, PVOID eaBuffer,
                                     ULONG eaLength);
typedef NTSTATUS (*PFN_NtQueryInformationFile)(HANDLE fileHandle, PIO_STATUS_BLOCK ioStatusBlock,
                                               PVOID fileInformation, ULONG length,
                                               FILE_INFORMATION_CLASS fileInformationClass);

// Only opening an existing file or folder by id (FILE_OPEN_BY_FILE_ID, FILE_OPEN) relative
// to a volume handle is supported; the handle is closed with CloseHandle.
NTSTATUS NtCreateFile(PHANDLE fileHandle, ACCESS_MASK desiredAccess,
                      POBJECT_ATTRIBUTES objectAttributes, PIO_STATUS_BLOCK ioStatusBlock,
                      PLARGE_INTEGER allocationSize, ULONG fileAttributes, ULONG shareAccess,
                      ULONG createDisposition, ULONG createOptions, PVOID eaBuffer, ULONG eaLength);
// FileNameInformation only. STATUS_BUFFER_OVERFLOW when the name is cut to fit length
// (FileNameLength still tells the full length).
NTSTATUS NtQueryInformationFile(HANDLE fileHandle, PIO_STATUS_BLOCK ioStatusBlock,
                                PVOID fileInformation, ULONG length,
                                FILE_INFORMATION_CLASS fileInformationClass);

// void (*)(void), the form compilers accept as a stand-in for any function pointer.
typedef void (*FARPROC)(void);
// Answers "NtCreateFile" and "NtQueryInformationFile" for any module handle (the stand-in
// has one module); null with ERROR_PROC_NOT_FOUND (127) for other names.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
