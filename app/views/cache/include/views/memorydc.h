// Off-screen bitmaps: a memory device context with a 32-bit bottom-up DIB
// section that copies itself into other device contexts, and its variant
// whose pixels live in a page-buffer file and are mapped only while they are
// drawn or copied. Each object is used by one thread at a time.
#pragma once

#include <memory>

#include "gdi/types.h"
#include "win32/base.h"

class CFileMemMap;
class CPageBufferFolder;

class CMemoryDc {
public:
    CMemoryDc() = default;
    virtual ~CMemoryDc();
    CMemoryDc(const CMemoryDc&) = delete;
    CMemoryDc& operator=(const CMemoryDc&) = delete;

    // Makes the bitmap (width x height pixels) and the memory DC compatible
    // with reference (the screen's when null); once only. IsCreated() says
    // whether it worked.
    virtual void Create(HDC reference, const SIZE* size);
    // Copies into target at dst: turned by 180 degrees, stretched onto dst,
    // or a block of dst's size from src's corner. A src of zero width or
    // height stands for the whole bitmap.
    virtual void Draw(HDC target, const RECT* dst, bool stretch, bool rotate180, const RECT* src);
    // Draw without the turn.
    void Blit(HDC target, const RECT* dst, bool stretch, const RECT* src);
    // Copies the whole bitmap turned clockwise by angle degrees about dst's
    // centre: at its own size with its top-left corner at dst's before the
    // turn, or stretched onto dst.
    virtual void DrawRotated(HDC target, const RECT* dst, bool stretch, double angle);
    // Copies the whole bitmap onto dst (stretched to it), leaving out the
    // pixels of the transparent colour.
    virtual void DrawTransparent(HDC target, const RECT* dst, COLORREF transparent);
    // Moves the memory DC's origin; CopyToReference puts back the one before.
    void SetOrigin(const POINT* origin);
    // Copies a block of dst's size from (0, 0) to dst on the reference DC.
    void CopyToReference(const RECT* dst);
    // Deletes the memory DC and, unless the bitmap is kept, the bitmap.
    virtual void Release();

    HDC GetSafeHdc() const noexcept { return m_hDC; }
    HBITMAP GetBitmap() const noexcept { return m_hBitmap; }
    void* GetBits() const noexcept { return m_pBits; }
    int GetWidth() const noexcept { return m_nWidth; }
    int GetHeight() const noexcept { return m_nHeight; }
    bool IsCreated() const noexcept { return m_bCreated; }

    // Set by a user that takes the bitmap for itself before the release.
    bool m_bKeepBitmap = false;
    // Degrees at which the page-image cache asked for the picture.
    int m_nDrawnRotation = 0;

protected:
    // The header of the bitmap: width, height (rows bottom-up), 32 bits.
    void FillBitmapInfo(const SIZE* size);
    // A DIB section in memory; false when it could not be made.
    virtual bool CreateDibBitmap(HDC reference, const SIZE* size);
    // A memory DC compatible with reference with the bitmap selected.
    bool AttachCompatibleDc(HDC reference);
    // Takes in a DIB section made elsewhere.
    void SetBitmap(HBITMAP bitmap, void* bits) noexcept;
    // The memory DC and the bitmap as Release leaves them; false when there
    // was nothing to release.
    bool ReleaseDcAndBitmap();

    HDC m_pReferenceDc = nullptr;  // not owned
    BITMAPINFO m_bitmapInfo{};
    bool m_bReleased = false;

private:
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hPreviousBitmap = nullptr;
    void* m_pBits = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    POINT m_savedOrigin{};
    POINT m_requestedOrigin{};
    bool m_bCreated = false;
};

// Pixels in a page-buffer file: the file stays open for the object's life
// and goes with it; the pixels are mapped while the buffer is drawn into or
// copied. Without a usable page-buffer folder the pixels stay in memory.
class CFileMappedMemDc : public CMemoryDc {
public:
    // Files go to folder (the process's page-buffer folder when null).
    explicit CFileMappedMemDc(CPageBufferFolder* folder = nullptr);
    ~CFileMappedMemDc() override;

    // Over a file of the folder when it gives one, its pages mapped in one
    // step: the maker of a buffer fills it whole. Its pixels start zeroed.
    void Create(HDC reference, const SIZE* size) override;
    // Create, with every pixel of the colour from the start: a file an
    // earlier buffer held is filled once, not zeroed first.
    void CreateFilled(HDC reference, const SIZE* size, COLORREF colour);
    // Maps, copies and unmaps again.
    void Draw(HDC target, const RECT* dst, bool stretch, bool rotate180, const RECT* src) override;
    void DrawRotated(HDC target, const RECT* dst, bool stretch, double angle) override;
    // The memory DC and the bitmap, then the file.
    void Release() override;
    // Maps the pixels again from the file, with target as reference DC.
    virtual void MapBuffer(HDC reference);
    // Frees the mapping and the memory DC; the file and its pixels stay.
    // Nothing while m_nKeepMapped is set.
    virtual void UnmapBuffer();

    bool IsMapped() const noexcept { return GetSafeHdc() != nullptr; }
    // Whether the pixels live in a file.
    bool HasFile() const noexcept { return m_pFileMap != nullptr; }
    const CFileMemMap* GetFileMap() const noexcept { return m_pFileMap.get(); }

    int m_nKeepMapped = 0;

protected:
    bool CreateDibBitmap(HDC reference, const SIZE* size) override;

private:
    CPageBufferFolder& Folder() const;
    // Create; a file an earlier buffer held is zeroed when `zeroUsed`.
    void CreateOverFile(HDC reference, const SIZE* size, bool zeroUsed);

    CPageBufferFolder* m_pFolder;
    std::unique_ptr<CFileMemMap> m_pFileMap;
};
