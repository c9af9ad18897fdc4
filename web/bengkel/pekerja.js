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
//        compiles list.cpp against list.h, and links it with a program
//        that uses all list.h declares; answers
//        {hasil: {id, berhasil, tahap: 'kompilasi' | 'tautan', pesan, ms}},
//        tahap being the last stage run and pesan the compiler's and the
//        linker's messages as they wrote them. If it links, builds the
//        list to run traced (rakit.js) and then answers
//        {jelajah: {id, wasm, tabel, blok, fungsi, ms}}: the module, its table of
//        lines and its functions' variables (web/dwarf.js), its table of
//        blocks (web/blok.js); or
//        {jelajah: {id, gagal: messages}}
// The page hands the recorder's archive (jelajah.a) and the precompiled
// headers the compiles start from among the compiler's files, and the files
// the compiles read beside list.cpp with the first message ({kepala:
// {path: text}}).
'use strict';

/* web/dwarf.js, web/blok.js and rakit.js go here */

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

let arsip = null;        // jelajah.a
let prakompilasi = {};  // the precompiled headers, by name
let kepala = null;      // the compiles' own files

// The gzip bytes `mampat` as a stream of what they hold. Made from a
// Response, not a Blob: WebKit cannot read a Blob in a worker of a file: page.
const terbuka = (mampat) => new Response(mampat).body.pipeThrough(new DecompressionStream('gzip'));

// The file `nama` of the page's, unpacked, and gone from `berkas`.
async function ambil(berkas, nama) {
    const mampat = bytesDari(berkas[nama]);
    delete berkas[nama];
    return new Uint8Array(await new Response(terbuka(mampat)).arrayBuffer());
}

async function muat(berkas, kepalaBaru) {
    kepala = kepalaBaru;
    arsip = await ambil(berkas, 'jelajah.a');
    for (const nama of Object.keys(Rakit.PRAKOMPILASI)) prakompilasi[nama] = await ambil(berkas, nama);
    prakompilasi = Rakit.denganPrakompilasi(prakompilasi);
    const nama = Object.keys(berkas);
    nama.forEach((n, i) => {
        const mampat = bytesDari(berkas[n]);
        delete berkas[n];
        berkasKompilator.set(n, () => terbuka(mampat));
        postMessage({memuat: 'membuka', selesai: i + 1, jumlah: nama.length});
    });
    // A run with no arguments loads the compiler (and unpacks its headers)
    // and does nothing else.
    postMessage({memuat: 'memuat', selesai: 0, jumlah: 1});
    await commands['clang++'](null, {}, {fetchProgress: () => {}});
    // The compiler keeps what it loaded; the compressed files can go.
    berkasKompilator.clear();
    postMessage({siap: true});
}

// A program that uses every name list.h declares, linked with the
// learner's list.o, so that the linker names each one list.cpp does not
// define. Compiled once.
const PEMAKAI = `#include "list.h"
int main() {
    void (*const ambil[])(std::int32_t) = {insertKANAN, insertKIRI, cariDLL};
    void (*const lihat[])() = {clear, tampil};
    Node** const penunjuk[] = {&HEAD, &TAIL, &temp};
    return ambil[0] == nullptr || lihat[0] == nullptr || penunjuk[0] == nullptr;
}
`;
let pemakaiO = null;

// Runs clang++ with `args` on the files `berkas`, its messages added to
// `keluaran` (and its standard output, where `keluaranBaku` is given, to
// that); the files it made, or null if it failed.
async function clang(args, berkas, keluaran, keluaranBaku = pembaca(keluaran)) {
    try {
        return await commands['clang++'](args, berkas, {stdout: keluaranBaku, stderr: pembaca(keluaran)});
    } catch (galat) {
        if (!(galat instanceof Exit)) throw galat;
        return null;
    }
}

async function kompilasi({id, listCpp, listH}) {
    const mulai = performance.now();
    const keluaran = [];
    let tahap = 'kompilasi';
    let berhasil = false;
    const dikompilasi = await clang(Rakit.penilaian(kepala['src/learner-warnings.txt'], listCpp),
                                    {'list.cpp': listCpp, 'list.h': listH, ...prakompilasi}, keluaran);
    if (dikompilasi) {
        tahap = 'tautan';
        if (pemakaiO === null) {
            const pesanPemakai = [];
            const jadi = await clang(['-std=c++17', '-fwasm-exceptions', '-c', 'pemakai.cpp', '-o', 'pemakai.o'],
                                     {'pemakai.cpp': PEMAKAI, 'list.h': listH}, pesanPemakai);
            if (!jadi) throw new Error(`pemakai.cpp: ${teksDari(pesanPemakai)}`);
            pemakaiO = jadi['pemakai.o'];
        }
        berhasil = (await clang(Rakit.TAUTAN_PEMAKAI,
                                {'list.o': dikompilasi['list.o'], 'pemakai.o': pemakaiO, 'jelajah.a': arsip},
                                keluaran)) !== null;
    }
    postMessage({hasil: {id, berhasil, tahap, pesan: teksDari(keluaran), ms: performance.now() - mulai}});
    if (berhasil) await jelajah(id, listCpp, listH);
}

// The list built to run traced in the page's explorer.
async function jelajah(id, listCpp, listH) {
    const mulai = performance.now();
    const keluaran = [];
    const ir = [];
    const keIR = await clang(Rakit.KOMPILASI_IR, Rakit.berkas(listCpp, listH, kepala, prakompilasi), keluaran,
                             pembaca(ir));
    const dikompilasi = keIR && await clang(Rakit.KOMPILASI_KODE, {'list.ll': Rakit.keIR(teksDari(ir))}, keluaran);
    const ditautkan = dikompilasi &&
        await clang(Rakit.TAUTAN, {'list.o': dikompilasi['list.o'], 'jelajah.a': arsip}, keluaran);
    if (!ditautkan) {
        postMessage({jelajah: {id, gagal: teksDari(keluaran)}});
        return;
    }
    const wasm = ditautkan['jelajah.wasm'].slice();  // its own buffer, handed over
    const {tabel, fungsi} = Dwarf.baca(wasm, Rakit.apakahList);
    const blok = Blok.baca(wasm);
    postMessage({jelajah: {id, wasm, tabel, blok, fungsi, ms: performance.now() - mulai}}, [wasm.buffer]);
}

// What failed, its cause in words first, then where: an engine's stack may
// leave the message out (WebKit's does).
function uraian(galat) {
    if (!(galat instanceof Error)) return String(galat);
    const tumpukan = galat.stack ?? '';
    return tumpukan.includes(galat.message) ? tumpukan : `${galat.name}: ${galat.message}\n${tumpukan}`.trim();
}

self.onmessage = ({data}) => {
    const kerja = data.berkas ? muat(data.berkas, data.kepala) : kompilasi(data.kompilasi);
    kerja.catch((galat) => postMessage({gagal: uraian(galat)}));
};
