// The workshop's Web Worker: the compiler runs here, so that the page never
// waits on it. susun.mjs puts the compiler's own module where its marker
// stands, and the page makes the worker from the whole text.
//
// Messages from the page:
//   {berkas: {name: base64 of the gzip-compressed file, ...}}
//        the compiler's files; the worker unpacks them and loads the
//        compiler, posting {memuat: 'membuka' | 'memuat', selesai, jumlah}
//        as it goes, then {siap: true}, or {gagal: message}
//   {kompilasi: {id, listCpp, listH}}
//        compiles list.cpp against list.h; answers
//        {hasil: {id, berhasil, pesan, ms}}, pesan being the compiler's
//        messages as it wrote them
'use strict';

// The compiler's module fetches its files by address; here the addresses
// are made up (file:///kompilator/<name>) and this fetch, which the module
// takes as it loads, hands out the files the page gave, by name. Nothing is
// ever fetched from anywhere.
const berkasKompilator = new Map();  // name -> a function making a fresh stream of it
self.fetch = async (alamat) => {
    const nama = String(alamat).split('/').pop();
    const aliran = berkasKompilator.get(nama);
    if (!aliran) throw new TypeError(`bengkel: no compiler file ${nama}`);
    const jenis = nama.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream';
    return new Response(aliran(), {headers: {'Content-Type': jenis}});
};

/* the compiler's module goes here */

function bytesDari(base64) {
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(base64);
    const biner = atob(base64);
    const bytes = new Uint8Array(biner.length);
    for (let i = 0; i < biner.length; ++i) bytes[i] = biner.charCodeAt(i);
    return bytes;
}

const pembaca = (kumpulan) => (b) => {
    if (b) kumpulan.push(b);
};
const teksDari = (kumpulan) => {
    const dekoder = new TextDecoder();
    return kumpulan.map((b) => dekoder.decode(b, {stream: true})).join('') + dekoder.decode();
};

async function muat(berkas) {
    const nama = Object.keys(berkas);
    nama.forEach((n, i) => {
        const mampat = bytesDari(berkas[n]);
        delete berkas[n];
        berkasKompilator.set(n, () => new Blob([mampat]).stream().pipeThrough(new DecompressionStream('gzip')));
        postMessage({memuat: 'membuka', selesai: i + 1, jumlah: nama.length});
    });
    // A run with no arguments loads the compiler (and unpacks its headers)
    // and does nothing else.
    postMessage({memuat: 'memuat', selesai: 0, jumlah: 1});
    await commands['clang++'](null, {}, {fetchProgress: () => {}});
    postMessage({siap: true});
}

async function kompilasi({id, listCpp, listH}) {
    const mulai = performance.now();
    const keluaran = [];
    let berhasil = true;
    try {
        await commands['clang++'](
            ['-std=c++17', '-Wall', '-Wextra', '-fno-color-diagnostics', '-c', 'list.cpp', '-o', 'list.o'],
            {'list.cpp': listCpp, 'list.h': listH},
            {stdout: pembaca(keluaran), stderr: pembaca(keluaran)});
    } catch (galat) {
        if (!(galat instanceof Exit)) throw galat;
        berhasil = false;
    }
    postMessage({hasil: {id, berhasil, pesan: teksDari(keluaran), ms: performance.now() - mulai}});
}

self.onmessage = ({data}) => {
    const kerja = data.berkas ? muat(data.berkas) : kompilasi(data.kompilasi);
    kerja.catch((galat) => postMessage({gagal: String(galat?.stack ?? galat)}));
};
