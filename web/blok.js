// The blocks of the list's code in a WebAssembly module, and the calls in
// each that the recorder hears of, in order: what lets the module name the
// place of the list's code that is running without a stack trace. The
// instrumentation calls __sanitizer_cov_trace_pc_guard at the start of each
// block of the list's code with the address of the block's guard (an
// `i32.const` just before); the recorder then counts the calls it hears of
// from that block (src/trace/walk.cpp): a call into a function that tells
// of its entry (-finstrument-functions), and the instrumentation's calls
// before a store or a comparison. The k-th of them is the k-th such call
// instruction of the block, whose offset this table holds: the place a
// stack trace would name there. The result:
//   [[guard, start, offset, offset, ...], ...]  a block's guard's address,
//       the module offset of the block's own call (its start), then those
//       of its calls.
// Read for the page when it is built (sumber.mjs), and for the workshop's
// module when its worker has linked it (bengkel/pekerja.js), from the
// module with its name section.
'use strict';

const Blok = (() => {
    // dwarf.js's reader of bytes, with the names and skips of a module, and
    // its walk of a module's sections. dwarf.js comes first wherever this
    // file is used.
    const {Pembaca: PembacaBita, bagianModul} = typeof Dwarf !== 'undefined' ? Dwarf : require('./dwarf.js');
    class Pembaca extends PembacaBita {
        nama() {
            const n = this.uleb();
            this.at += n;
            return new TextDecoder().decode(this.bytes.subarray(this.at - n, this.at));
        }
        lewati(n) { this.at += n; }
    }

    // The module's sections: {imports (the functions imported, in order),
    // functions (the bodies, [start, end]), names (function index -> name)}.
    function bagian(modul) {
        const impor = [];
        const badan = [];
        const nama = new Map();
        for (const {id, start, end, name} of bagianModul(modul)) {
            const r = new Pembaca(modul, start);
            if (id === 2) {
                for (let n = r.uleb(); n > 0; --n) {
                    const modulNya = r.nama();
                    const medan = r.nama();
                    const jenis = r.u8();
                    if (jenis === 0) {
                        r.uleb();
                        impor.push(`${modulNya}.${medan}`);
                    } else if (jenis === 1) {
                        r.u8();
                        const batas = r.u8();
                        r.uleb();
                        if (batas & 1) r.uleb();
                    } else if (jenis === 2) {
                        const batas = r.u8();
                        r.uleb();
                        if (batas & 1) r.uleb();
                    } else if (jenis === 3) {
                        r.u8();
                        r.u8();
                    } else if (jenis === 4) {
                        r.u8();
                        r.uleb();
                    } else {
                        throw new Error(`an import of kind ${jenis}`);
                    }
                }
            } else if (id === 10) {
                for (let n = r.uleb(); n > 0; --n) {
                    const panjang = r.uleb();
                    badan.push([r.at, r.at + panjang]);
                    r.lewati(panjang);
                }
            } else if (id === 0 && name === 'name') {
                while (r.at < end) {
                    const jenis = r.u8();
                    const panjang = r.uleb();
                    const sesudah = r.at + panjang;
                    if (jenis === 1) {
                        for (let n = r.uleb(); n > 0; --n) {
                            const indeks = r.uleb();
                            nama.set(indeks, r.nama());
                        }
                    }
                    r.at = sesudah;
                }
            }
        }
        return {impor, badan, nama};
    }

    // The instructions of the body [start, end) of `modul`, each as
    // {at, op, call (a call's function), konstan (an i32.const's value),
    // lokal (a local's index)}.
    function* instruksi(modul, [mulai, akhir]) {
        const r = new Pembaca(modul, mulai);
        for (let n = r.uleb(); n > 0; --n) {  // the locals
            r.uleb();
            r.u8();
        }
        const tipeBlok = () => {
            const b = modul[r.at];
            if (b === 0x40 || (b >= 0x6f && b <= 0x7f)) r.lewati(1);
            else r.sleb();
        };
        const memarg = () => {
            const align = r.uleb();
            if (align & 0x40) r.uleb();
            r.uleb();
        };
        while (r.at < akhir) {
            const at = r.at;
            const op = r.u8();
            const hasil = {at, op};
            if (op === 0x02 || op === 0x03 || op === 0x04 || op === 0x06) {
                tipeBlok();
            } else if (op === 0x1f) {  // try_table
                tipeBlok();
                for (let n = r.uleb(); n > 0; --n) {
                    const jenis = r.u8();
                    if (jenis === 0 || jenis === 1) r.uleb();
                    r.uleb();
                }
            } else if (op >= 0x20 && op <= 0x22) {
                hasil.lokal = r.uleb();
            } else if ([0x07, 0x08, 0x09, 0x0c, 0x0d, 0x18, 0x23, 0x24, 0x25, 0x26, 0xd2].includes(op)) {
                r.uleb();
            } else if (op === 0x0e) {
                for (let n = r.uleb(); n >= 0; --n) r.uleb();
            } else if (op === 0x10 || op === 0x12) {
                hasil.call = r.uleb();
            } else if (op === 0x11 || op === 0x13) {
                r.uleb();
                r.uleb();
            } else if (op === 0x1c) {
                for (let n = r.uleb(); n > 0; --n) r.u8();
            } else if (op >= 0x28 && op <= 0x3e) {
                memarg();
            } else if (op === 0x3f || op === 0x40 || op === 0xd0) {
                r.u8();
            } else if (op === 0x41) {
                hasil.konstan = r.sleb();
            } else if (op === 0x42) {
                r.sleb();
            } else if (op === 0x43) {
                r.lewati(4);
            } else if (op === 0x44) {
                r.lewati(8);
            } else if (op === 0xfc) {
                const sub = r.uleb();
                if (sub === 8) { r.uleb(); r.u8(); }
                else if (sub === 9 || sub === 13 || (sub >= 15 && sub <= 17)) r.uleb();
                else if (sub === 10) r.lewati(2);
                else if (sub === 11) r.lewati(1);
                else if (sub === 12 || sub === 14) { r.uleb(); r.uleb(); }
                else if (sub > 17) throw new Error(`0xfc ${sub} at ${at}`);
            } else if (op === 0xfd || op === 0xfe) {
                throw new Error(`vector or atomic code at ${at}`);
            } else if (!(op <= 0x01 || op === 0x05 || op === 0x0a || op === 0x0b || op === 0x0f ||
                         op === 0x19 || op === 0x1a || op === 0x1b || (op >= 0x45 && op <= 0xc4) || op === 0xd1)) {
                throw new Error(`opcode 0x${op.toString(16)} at ${at}`);
            }
            yield hasil;
        }
    }

    // The instrumentation's calls that the recorder counts: before a store,
    // before a comparison.
    const DIHITUNG = /^__sanitizer_cov_(store\d+|trace_(const_)?cmp[1248fd]?|trace_switch|trace_div\d|trace_gep)$/;

    // The table of the blocks of `modul` (its bytes, its name section
    // with them), as above; empty where the module has no guard calls.
    function baca(modul) {
        const {impor, badan, nama} = bagian(modul);
        const namaDari = (indeks) => indeks < impor.length ? impor[indeks].split('.').pop() : nama.get(indeks) ?? '';
        const cari = (n) => {
            for (let i = 0; i < impor.length + badan.length; ++i) if (namaDari(i) === n) return i;
            return -1;
        };
        const penjaga = cari('__sanitizer_cov_trace_pc_guard');
        const masuk = cari('__cyg_profile_func_enter');
        if (penjaga < 0) return [];
        // The functions that tell of their entry.
        const berkabar = new Set();
        badan.forEach((b, i) => {
            for (const ins of instruksi(modul, b)) {
                if (ins.call === masuk) {
                    berkabar.add(impor.length + i);
                    break;
                }
            }
        });
        const tabel = [];
        for (const b of badan) {
            // The guard's address is worked out from constants, through the
            // unoptimised code's locals (`i32.const`, `local.set`,
            // `local.get`, `i32.add`): those values are followed, any other
            // instruction leaves nothing known on the stack.
            const lokal = new Map();
            let tumpukan = [];
            let blok = null;
            for (const ins of instruksi(modul, b)) {
                if (ins.op === 0x41) {
                    tumpukan.push(ins.konstan);
                } else if (ins.op === 0x20) {
                    tumpukan.push(lokal.get(ins.lokal) ?? null);
                } else if (ins.op === 0x21) {
                    lokal.set(ins.lokal, tumpukan.pop() ?? null);
                } else if (ins.op === 0x22) {
                    lokal.set(ins.lokal, tumpukan.at(-1) ?? null);
                } else if (ins.op === 0x6a) {
                    const [a, c] = [tumpukan.pop() ?? null, tumpukan.pop() ?? null];
                    tumpukan.push(a !== null && c !== null ? (a + c) | 0 : null);
                } else if (ins.call === penjaga) {
                    const alamat = tumpukan.pop() ?? null;
                    if (alamat === null) throw new Error(`a guard of unknown address at ${ins.at}`);
                    blok = [alamat >>> 0, ins.at];
                    tabel.push(blok);
                    tumpukan = [];
                } else {
                    if (ins.call !== undefined && blok && (berkabar.has(ins.call) || DIHITUNG.test(namaDari(ins.call)))) {
                        blok.push(ins.at);
                    }
                    tumpukan = [];
                }
            }
        }
        return tabel;
    }

    return {baca};
})();

if (typeof module !== 'undefined') module.exports = Blok;
