# bash completion for gorvina-tool
_gorvina_tool()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W 'format compare-json compare-text clean ocr help --help' -- "$cur"))
        return
    fi
    case ${COMP_WORDS[1]} in
    format)
        [[ $cur == -* ]] && COMPREPLY=($(compgen -W '--compact' -- "$cur"))
        ;;
    compare-text)
        [[ $cur == -* ]] && COMPREPLY=($(compgen -W '--context --all' -- "$cur"))
        ;;
    ocr)
        [[ $cur == -* ]] && COMPREPLY=($(compgen -W '--json' -- "$cur"))
        ;;
    clean)
        if [[ $prev == --mode ]]; then
            COMPREPLY=($(compgen -W '0 1 2' -- "$cur"))
        elif [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--mode' -- "$cur"))
        fi
        ;;
    esac
}
# Inputs are files: with no word of ours to offer, readline completes a file name.
complete -o bashdefault -o default -F _gorvina_tool gorvina-tool
