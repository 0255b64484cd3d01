object MainFrm: TMainFrm
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Зорми'
  ClientHeight = 89
  ClientWidth = 156
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PopupMenu = PopupMenu
  Position = poScreenCenter
  Scaled = False
  Icon = 'icons/zormi.svg'
  OnClose = FormClose
  OnKeyDown = FormKeyDown
  OnMouseDown = FormMouseDown
  OnMouseUp = FormMouseUp
  OnPaint = FormPaint
  OnShow = FormShow
  object FontDlg: TFontDialog
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    Device = fdScreen
    MinFontSize = 0
    MaxFontSize = 0
    Options = [fdEffects]
  end
  object ColorDlg: TColorDialog
    Options = [cdFullOpen, cdAnyColor]
  end
  object PopupMenu: TPopupMenu
    Images = ImageList
    object N2: TMenuItem
      Caption = 'Новая игра'
      ImageIndex = 0
      ShortCut = 116
      OnClick = NewGame
    end
    object N1: TMenuItem
      Caption = '&Настройка'
      ImageIndex = 1
      object N9: TMenuItem
        Caption = 'Шрифт...'
        ImageIndex = 3
        OnClick = NewFont
      end
      object N8: TMenuItem
        Caption = 'Цвет фона...'
        ImageIndex = 4
        OnClick = NewBkColor
      end
      object N7: TMenuItem
        Caption = 'Цвет блоков...'
        ImageIndex = 5
        OnClick = NewBlockColor
      end
      object N4: TMenuItem
        Caption = '-'
      end
      object N3: TMenuItem
        Caption = 'По умолчанию'
        ImageIndex = 6
        OnClick = GameDefault
      end
    end
    object N5: TMenuItem
      Caption = '-'
    end
    object N6: TMenuItem
      Caption = 'Выход'
      ImageIndex = 2
      ShortCut = 27
      OnClick = ExitMIClick
    end
  end
  object ImageList: TImageList
    Height = 20
    Width = 20
    Images = (
      'icons/new-game.svg'
      'icons/settings.svg'
      'icons/exit.svg'
      'icons/font.svg'
      'icons/bk-color.svg'
      'icons/block-color.svg'
      'icons/default.svg')
  end
end
