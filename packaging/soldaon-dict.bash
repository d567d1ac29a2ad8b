# SPDX-License-Identifier: MIT
# bash completion for soldaon-dict
_soldaon_dict() {
    local cur prev words cword
    _init_completion || return
    local commands="reading strokes radical words word add-word delete-word find hanja
        words-with import export-favourites export-words check repair compact build remaining-strokes
        decomposition reference-strokes word-counts setup recognize read ocr"
    local i command=""
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --dir) ((i++)) ;;
            -*) ;;
            *) command=${words[i]}; break ;;
        esac
    done
    if [[ $prev == --dir ]]; then
        _filedir -d
        return
    fi
    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "--dir --help --version $commands" -- "$cur"))
        return
    fi
    case $command in
        build | setup | export-words | word-counts) _filedir -d ;;
        remaining-strokes | decomposition | reference-strokes | import | export-favourites) _filedir ;;
        ocr)
            if [[ $prev == --models ]]; then
                _filedir -d
            else
                COMPREPLY=($(compgen -W "--read --tsv --models" -- "$cur"))
                _filedir '@(png|jpg|jpeg|tif|tiff|webp|gif|bmp)'
            fi
            ;;
        read)
            if [[ $prev == --format ]]; then
                COMPREPLY=($(compgen -W "hangul paren ruby tsv" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "--format" -- "$cur"))
                _filedir
            fi
            ;;
    esac
}
complete -F _soldaon_dict soldaon-dict
