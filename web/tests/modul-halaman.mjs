// The page's own module, as the web build made it, run under node: the
// JSON it really writes, for the tests of the page's words, questions and
// drawing (kalimat, tebak, layout). The build names its files in
// ANTRIAN_MODUL (antrian_web.js) and ANTRIAN_SUMBER (its sumber.js); where
// they are not named (the tests run by hand), jalankanModul() is null.
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import vm from 'node:vm';

const Kode = createRequire(import.meta.url)('../code.js');

export const adaModul = Boolean(process.env.ANTRIAN_MODUL && process.env.ANTRIAN_SUMBER);

// A new module, in a world of its own that looks enough like a page's for
// it (it is built for the web), and its `jalankan(line)`, which answers a
// command line with the module's JSON, parsed.
export async function jalankanModul() {
    if (!adaModul) return null;
    const dunia = {console, WebAssembly, TextDecoder, TextEncoder, Response, DecompressionStream, atob,
        Uint8Array, setTimeout, clearTimeout, performance, location: {href: 'file:///antrian.html'}};
    dunia.window = dunia;
    dunia.self = dunia;
    vm.createContext(dunia);
    vm.runInContext(readFileSync(process.env.ANTRIAN_SUMBER, 'utf8'), dunia);
    vm.runInContext(`${readFileSync(process.env.ANTRIAN_MODUL, 'utf8')}\nthis.AntrianModul = AntrianModul;`, dunia);
    const {blok, tabel, fungsi} = dunia.antrianSumber;
    const modul = await dunia.AntrianModul({
        instantiateWasm(impor, terima) {
            dunia.antrianModul().then((m) => WebAssembly.instantiate(m, impor)).then(terima);
            return {};
        },
        tempatBlok: (penjaga, panggilan) => Kode.tempatBlok(penjaga, panggilan, blok),
        barisKode: (tempat) => Kode.baris(tempat, tabel),
    });
    const kenal = modul.cwrap('kenalVariabel', null,
                              ['number', 'number', 'number', 'number', 'number', 'number', 'number', 'string']);
    for (const [awal, akhir, variabel] of fungsi ?? []) {
        for (const [nama, offset, jenis, ukuran, dari, sampai] of variabel) {
            kenal(awal, akhir, offset, jenis, ukuran, dari, sampai, nama);
        }
    }
    const jalankan = modul.cwrap('jalankan', 'string', ['string']);
    return (baris) => JSON.parse(jalankan(baris));
}

// `trace` with its steps' words taken out: what the page makes of a step
// must not need them.
export const tanpaKata = (trace) => ({...trace, steps: trace.steps.map(({text, ...step}) => step)});
