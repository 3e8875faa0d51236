#include "views/memorydc.h"

#include "gdi/blit.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "views/pagebufferfile.h"

namespace {

// The source block of a copy: src, or the whole bitmap where src is empty.
RECT SourceBlock(const RECT* src, int width, int height) {
    RECT block = src != nullptr ? *src : RECT{};
    if (block.right - block.left == 0) block.right = block.left + width;
    if (block.bottom - block.top == 0) block.bottom = block.top + height;
    return block;
}

}  // namespace

CMemoryDc::~CMemoryDc() {
    ReleaseDcAndBitmap();
}

void CMemoryDc::Create(HDC reference, const SIZE* size) {
    if (m_bCreated || size == nullptr) return;
    m_pReferenceDc = reference;
    m_nWidth = size->cx;
    m_nHeight = size->cy;
    if (CreateDibBitmap(reference, size) && AttachCompatibleDc(reference)) m_bCreated = true;
}

void CMemoryDc::FillBitmapInfo(const SIZE* size) {
    m_bitmapInfo = {};
    m_bitmapInfo.bmiHeader = {
        sizeof(BITMAPINFOHEADER), size->cx, size->cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
}

bool CMemoryDc::CreateDibBitmap(HDC reference, const SIZE* size) {
    FillBitmapInfo(size);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(reference, &m_bitmapInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
    SetBitmap(bitmap, bits);
    return bitmap != nullptr;
}

void CMemoryDc::SetBitmap(HBITMAP bitmap, void* bits) noexcept {
    m_hBitmap = bitmap;
    m_pBits = bits;
}

bool CMemoryDc::AttachCompatibleDc(HDC reference) {
    if (m_hBitmap == nullptr) return false;
    m_hDC = CreateCompatibleDC(reference);
    if (m_hDC == nullptr) return false;
    m_hPreviousBitmap = SelectObject(m_hDC, m_hBitmap);
    return m_hPreviousBitmap != nullptr;
}

bool CMemoryDc::ReleaseDcAndBitmap() {
    if (m_hDC == nullptr && m_hBitmap == nullptr) return false;
    if (m_hDC != nullptr) {
        if (m_hPreviousBitmap != nullptr) SelectObject(m_hDC, m_hPreviousBitmap);
        DeleteDC(m_hDC);
    }
    if (m_hBitmap != nullptr && !m_bKeepBitmap) DeleteObject(m_hBitmap);
    m_hDC = nullptr;
    m_hPreviousBitmap = nullptr;
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    return true;
}

void CMemoryDc::Release() {
    if (m_bReleased) return;
    ReleaseDcAndBitmap();
    m_bReleased = true;
}

void CMemoryDc::SetOrigin(const POINT* origin) {
    if (!m_bCreated || origin == nullptr) return;
    m_requestedOrigin = *origin;
    if (m_hDC != nullptr) SetViewportOrgEx(m_hDC, origin->x, origin->y, &m_savedOrigin);
}

void CMemoryDc::CopyToReference(const RECT* dst) {
    if (!m_bCreated || dst == nullptr || m_hDC == nullptr) return;
    m_requestedOrigin = m_savedOrigin;
    SetViewportOrgEx(m_hDC, m_requestedOrigin.x, m_requestedOrigin.y, &m_savedOrigin);
    BitBlt(m_pReferenceDc, dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top,
           m_hDC, 0, 0, SRCCOPY);
}

void CMemoryDc::Draw(HDC target, const RECT* dst, bool stretch, bool rotate180, const RECT* src) {
    if (!m_bCreated || dst == nullptr || m_hDC == nullptr) return;
    if (!rotate180) {
        Blit(target, dst, stretch, src);
        return;
    }
    // The source's upper-left corner lands on dst's lower-right corner: the
    // picture turned by 180 degrees covers dst exactly.
    const RECT block = SourceBlock(src, m_nWidth, m_nHeight);
    const POINT corners[3] = {
        {dst->right, dst->bottom}, {dst->left, dst->bottom}, {dst->right, dst->top}};
    SetStretchBltMode(target, HALFTONE);
    PlgBlt(target, corners, m_hDC, block.left, block.top, block.right - block.left,
           block.bottom - block.top, nullptr, 0, 0);
}

void CMemoryDc::Blit(HDC target, const RECT* dst, bool stretch, const RECT* src) {
    if (!m_bCreated || dst == nullptr || m_hDC == nullptr) return;
    const RECT block = SourceBlock(src, m_nWidth, m_nHeight);
    const int width = dst->right - dst->left;
    const int height = dst->bottom - dst->top;
    if (stretch) {
        SetStretchBltMode(target, HALFTONE);
        StretchBlt(target, dst->left, dst->top, width, height, m_hDC, block.left, block.top,
                   block.right - block.left, block.bottom - block.top, SRCCOPY);
    } else {
        BitBlt(target, dst->left, dst->top, width, height, m_hDC, block.left, block.top, SRCCOPY);
    }
}

CFileMappedMemDc::CFileMappedMemDc(CPageBufferFolder* folder) : m_pFolder(folder) {}

CFileMappedMemDc::~CFileMappedMemDc() {
    CFileMappedMemDc::Release();
}

void CFileMappedMemDc::Create(HDC reference, const SIZE* size) {
    if (IsCreated() || size == nullptr) return;
    CPageBufferFolder& folder = m_pFolder != nullptr ? *m_pFolder : CPageBufferFolder::Default();
    // Without a file the buffer keeps its pixels in memory.
    m_pFileMap = folder.CreateBufferFile(size->cx, size->cy);
    CMemoryDc::Create(reference, size);
}

bool CFileMappedMemDc::CreateDibBitmap(HDC reference, const SIZE* size) {
    if (m_bReleased) return false;
    if (!m_pFileMap) return CMemoryDc::CreateDibBitmap(reference, size);
    FillBitmapInfo(size);
    void* bits = nullptr;
    HBITMAP bitmap = gdi::CreateFileDIBSection(&m_bitmapInfo, m_pFileMap->Descriptor(),
                                               kPageBufferPixelOffset, &bits);
    SetBitmap(bitmap, bits);
    return bitmap != nullptr;
}

void CFileMappedMemDc::MapBuffer(HDC reference) {
    if (IsMapped() || !IsCreated() || !m_pFileMap) return;
    m_bReleased = false;
    m_pReferenceDc = reference;
    const SIZE size{GetWidth(), GetHeight()};
    if (CreateDibBitmap(reference, &size)) AttachCompatibleDc(reference);
}

void CFileMappedMemDc::UnmapBuffer() {
    if (m_nKeepMapped != 0 || !m_pFileMap) return;
    ReleaseDcAndBitmap();
}

void CFileMappedMemDc::Draw(HDC target, const RECT* dst, bool stretch, bool rotate180,
                            const RECT* src) {
    MapBuffer(target);
    CMemoryDc::Draw(target, dst, stretch, rotate180, src);
    UnmapBuffer();
}

void CFileMappedMemDc::Release() {
    CMemoryDc::Release();
    m_pFileMap.reset();
}
